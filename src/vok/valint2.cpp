// Set-up of one electron Monte Carlo run after the species constants: the
// plasma parameters of the cross sections, the run constants and scales, the
// step limits near walls, the initial density profiles, the placement table,
// the time step, the process tables, the field arrays and the maps between
// the reactions of the mechanism and the electron-impact processes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "common/constants.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "services/electron_species.h"
#include "services/mesh_lookup.h"
#include "sigmabank/sigmabank.h"
#include "sigmabank_state.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {

namespace {

// Prepares the shared state for one electron Monte Carlo run. valint2 drives the steps, and their
// order matters: the screening parameters are set before the cross sections are built, scales
// supplies the half spacing that the placement table uses, and rows_and_volume supplies the gas
// density from which the initial profiles are made. The placement table then reads the densities,
// whether freshly laid down or kept from the caller. The reaction maps come last because they
// search the finished process tables.
constexpr float kDensPerTorrK = 9.654e18f;
constexpr float kDebyeFactor = 552000.0f;  // squared Debye length (cm^2) times n_e (cm^-3) per eV
constexpr float kNeFloor = 1.0e7f;        // electron density floor of the Debye length (cm^-3)

int mesh_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int mesh_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

void plasma_parameters() {
  const Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  Workjexr4& r4 = workjexr4;
  const int e = electron_species();
  if (i2.ITER >= 2) {
    // The tiny starting weight avoids 0/0 when the mesh has no plasma cell; both averages are then
    // 0.
    double W = 1.0e-30, te = 0.0, ne = 0.0;
    for (int j = 1; j <= mesh_z(); ++j)
      for (int i = 1; i <= mesh_r(); ++i) {
        // Volume times the plasma flag, so cells with IPLASMA 0 do not count towards the averages.
        const double w = static_cast<double>(workjexr2.VOLC(i, j)) * i1.IPLASMA(i, j);
        W += w;
        te += vok_cell_results.TEMCREL(i, j) * w;
        ne += static_cast<double>(workjexr1.DENS(i, j, e)) * w;
      }
    r4.TE = static_cast<float>(te / W);
    const float NE = static_cast<float>(ne / W);
    // The second argument is the squared Debye length: 3 eV and 1e11 per cm^3 give about 1.66e-5
    // cm^2. The density floor bounds it when the plasma is nearly empty.
    set_screening_plasma(r4.TE, kDebyeFactor * r4.TE / std::max(NE, kNeFloor));
    // Carries on with the particle count that the driver saved during the previous run.
    vok_store.NPUSED = vokworkbi.NPUSEDSV;
    if (i2.IKINETICS == 1) let_densities_vary();
  } else {
    set_screening_plasma(r4.TE, kDebyeFactor * r4.TE / std::max(r4.XNEINIT, kNeFloor));
    vok_store.NPUSED = i2.ITER == 1 ? i2.IPINIT : vokworkbi.NPUSEDSV;
  }
}

void scales() {
  const Workjexi2& i2 = workjexi2;
  Workjexr4& r4 = workjexr4;
  const Workjexr2& r2 = workjexr2;
  Vokworkbi& bi = vokworkbi;
  Vokworkbr& br = vokworkbr;
  vok_real8.DTMINDP = r4.DTMINABS;
  // The same sums that report averages and clears, so the first report block also starts from
  // zero.
  bi.NSAMP = bi.NLOST = bi.NIONIZ = bi.NCALLS = bi.NSUMLIVE = 0;
  br.SUMW = br.SUMV2 = br.ELOSTSUM = br.WLOSTSUM = 0.0f;
  const float tgas = r2.TGAS(1);
  // TGAS / 11594.2 is the gas temperature in eV, and the result is the speed of an electron of
  // that energy: 300 K is about 0.0259 eV and gives 9.53e6 cm/s.
  br.VGAS = 5.92674e7f * std::sqrt(tgas / 11594.2f);
  br.EGASV = br.VGAS * br.VGAS;
  // Real electrons per simulated one: 1e11 per cm^3 in a cylinder of radius 10 cm and height 5 cm,
  // shared by 10000 particles, gives about 1.57e10.
  br.WEIGHT0 = r4.XNEINIT * constants::PI_F * r4.RADIUS * r4.RADIUS * r4.HEIGHT / static_cast<float>(std::max(i2.IPINIT, 1));
  // One RF period cut into ITRF phase steps: 10 MHz with ITRF = 100 gives 1e-9 s. Without an RF
  // frequency it is 0, so users of DTPHASE must allow for that.
  vok_real8.DTPHASE = vok_real8.FREQRF > 0.0 ? 1.0 / vok_real8.FREQRF / std::max(i2.ITRF, 1) : 0.0;
  br.HALFHEIGHT = r4.HEIGHT / 2.0f;
  // The mesh spacings DR and DZ are the mesh reader's (geomjex), from which
  // every node position of the mesh was built.
  br.HALFDR = r2.DR / 2.0f;
  br.HALFDZ = r2.DZ / 2.0f;
  // Overwrites the TE that plasma_parameters averaged, so it depends on running after that step.
  r4.TE = workdeb.TEDEB;
}

// Step fraction of a wall k cells away at spacing d.
float wall_fraction(int k, float d) {
  const float x = static_cast<float>(k) * d;
  // With d = 0.2 cm, a wall 1, 2 or 3 cells away gives 0.1, 0.25 or 0.5.
  return x <= 0.25f ? 0.1f : (x <= 0.5f ? 0.25f : 0.5f);
}

// The step limit of a cell with no wall within the window below, in
// spacings. A step covers at most a quarter of its cell's limit (the push's
// step_length): half a spacing in the open plasma, where the fields and the
// tallies are linear across the cell; near a wall the window's fractions
// keep a step from passing a wall unseen.
constexpr float kOpenCellSteps = 2.0f;

void wall_step_limits() {
  const auto& P = workjexi1.IPLASMA;
  Vokworkar1& ar = vokworkar1;
  const float DR = workjexr2.DR, DZ = workjexr2.DZ;
  const int nr = mesh_r(), nz = mesh_z();
  // Covers the full array dimensions, not just the mesh in use, so entries beyond the mesh hold
  // the open limit too.
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int i = 1; i <= IMESHRDIM; ++i) {
      ar.DRSTEP(i, j) = kOpenCellSteps * DR;
      ar.DZSTEP(i, j) = kOpenCellSteps * DZ;
    }
  // The search window spans about 1 cm and at least 2 cells: DR = 0.2 gives 5. The value just
  // under 1 keeps an exact quotient from adding a further cell.
  const int nkr = std::max(2, static_cast<int>(0.999999f / DR) + 1);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      for (int k = 1; k <= nkr; ++k) {
        const float lim = wall_fraction(k, DR) * DR;
        // The index is held at the mesh edge, so the edge itself does not count as a wall; a cell
        // there is judged by its own plasma flag.
        if (P(std::min(i + k, nr), j) != 1) {
          // Taking the minimum makes the nearest wall win whatever the order of the search. With
          // DR = 0.2 and a wall in the next cell, the limit falls from 0.4 to 0.02. The neighbour
          // on the wall side gets the same limit.
          ar.DRSTEP(i, j) = std::min(ar.DRSTEP(i, j), lim);
          ar.DRSTEP(std::min(i + 1, nr), j) = std::min(ar.DRSTEP(std::min(i + 1, nr), j), lim);
        }
        if (P(std::max(i - k, 1), j) != 1) {
          ar.DRSTEP(i, j) = std::min(ar.DRSTEP(i, j), lim);
          ar.DRSTEP(std::max(i - 1, 1), j) = std::min(ar.DRSTEP(std::max(i - 1, 1), j), lim);
        }
      }
  const int nkz = std::max(2, static_cast<int>(0.999999f / DZ) + 1);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      for (int k = 1; k <= nkz; ++k) {
        const float lim = wall_fraction(k, DZ) * DZ;
        if (P(i, std::min(j + k, nz)) != 1) {
          ar.DZSTEP(i, j) = std::min(ar.DZSTEP(i, j), lim);
          ar.DZSTEP(i, std::min(j + 1, nz)) = std::min(ar.DZSTEP(i, std::min(j + 1, nz)), lim);
        }
        if (P(i, std::max(j - k, 1)) != 1) {
          ar.DZSTEP(i, j) = std::min(ar.DZSTEP(i, j), lim);
          ar.DZSTEP(i, std::max(j - 1, 1)) = std::min(ar.DZSTEP(i, std::max(j - 1, 1)), lim);
        }
      }
}

void rows_and_volume() {
  Vokworkar1& ar = vokworkar1;
  ar.ZROW(0) = 0.0f;
  // Upper edge of row j, halfway between its node and the next: DZ = 0.2 puts the edges at 0.1,
  // 0.3, 0.5.
  for (int j = 1; j <= mesh_z(); ++j) ar.ZROW(j) = (static_cast<float>(j) - 0.5f) * workjexr2.DZ;
  float vol = 0.0f;
  for (int j = 1; j <= mesh_z(); ++j)
    for (int i = 1; i <= mesh_r(); ++i) vol += workjexr2.VOLC(i, j) * static_cast<float>(workjexi1.IPLASMA(i, j));
  vokworkbr.VOLPLASMA = vol;
  const Workjexr2& r2 = workjexr2;
  // Written as a negated test so that a NaN stops the run as well as a zero or negative value.
  if (!(r2.PRES(1) > 0.0f && r2.TGAS(1) > 0.0f))
    stop_with_message(Sink::ReportFirst,
                      format_lines("(/,/,5X,A,/,5X,A,1P,E10.3,A,E10.3,A,/,5X,A)", "***** ERROR *****",
                                   "PRES = ", r2.PRES(1), " Torr, TGAS = ", r2.TGAS(1), " K;",
                                   "the electron Monte Carlo needs both positive (DATAIN_CONDITIONS)."));
  // For example, 0.01 Torr at 300 K gives about 3.2e14 per cm^3.
  vokworkbr.XNGASMC(1) = r2.PRES(1) * kDensPerTorrK / r2.TGAS(1);
}

void initial_densities(DensityCopyArray& DENS) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  const Vokworkar1& ar = vokworkar1;
  const int nr = mesh_r(), nz = mesh_z();
  std::array<ProfileCentre, 10> c{};
  const int centres = profile_centres(c);
  const float gas = vokworkbr.XNGASMC(1);
  for (int s = 1; s <= species_count(); ++s) {
    // These species are skipped, so their densities stay as the caller passed them.
    if (std::abs(workjexi1.IHVSPEC(s)) == 1) continue;
    const float frac = ar.XFRACMC(s);
    // Charged species and those of at most 1 percent get the shaped profile, or a flat one if
    // IUNIFORM is set, and are zero outside the plasma. More abundant neutrals fill the whole mesh
    // evenly, material cells included.
    if (vokworkai.ICHGSP(s) != 0 || frac <= 0.01f) {
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          float d = 0.0f;
          if (i2.IUNIFORM == 0) {
            for (int n = 0; n < centres; ++n) {
              const float x = std::abs(r2.RNODE(i) - c[n].r) / c[n].rfall;
              const float y = std::abs(r2.ZNODE(j) - c[n].z) / c[n].zfall;
              // Contributions of the centres add up, and one fall-off length away a centre gives
              // 1/e of its peak. The max matters for electrons, whose fraction is valint1's charge
              // sum and is negative when negative ions outweigh positive ones.
              d += std::max(0.0f, gas * frac * std::exp(-x * x) * std::exp(-y * y));
            }
          } else {
            d = std::max(gas * frac, 0.0f);
          }
          DENS(i, j, s) = workjexi1.IPLASMA(i, j) == 0 ? 0.0f : d;
        }
    } else {
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) DENS(i, j, s) = gas * frac;
    }
  }
}

void placement_table(const DensityCopyArray& DENS) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  Vokworkar1& ar = vokworkar1;
  const int e = electron_species();
  const int nr = mesh_r(), nz = mesh_z();
  float nemax = 0.0f;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) nemax = std::max(nemax, DENS(i, j, e));
  // Gives thin plasma cells a small chance of receiving a particle: a peak of 1e11 sets the floor
  // at 4e7.
  const float floor = nemax / 2500.0f;
  const float R = workjexr4.RADIUS, half = vokworkbr.HALFDR;
  ar.PLCCUM(0) = 0.0f;
  int n = 0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (workjexi1.IPLASMA(i, j) == 0) continue;
      // Numbers the plasma cells without gaps, so PLCR, PLCZ and PLCCUM share this index rather
      // than the mesh's.
      ++n;
      const float r = r2.RNODE(i);
      ar.PLCR(n) = r;
      ar.PLCZ(n) = r2.ZNODE(j);
      // The ring is cut at the axis and at the chamber radius, so the node at r = 0 gets a
      // half-width cell.
      const float RO = std::min(r + half, R), RI = std::max(r - half, 0.0f);
      const float D = std::max(DENS(i, j, e), floor);
      // Planar cells weigh by width, cylindrical ones by ring area. The missing factor of pi is
      // the same for each ring and drops out when the table is normalised.
      ar.PLCCUM(n) = ar.PLCCUM(n - 1) + (i2.IXZ == 1 ? D * r2.DZ * (RO - RI) : D * r2.DZ * (RO * RO - RI * RI));
    }
  vokworkbi.NPLCELL = n;
  if (n > 0 && ar.PLCCUM(n) > 0.0f) {
    const float total = ar.PLCCUM(n);
    // Turns the running sum into a cumulative probability ending at 1: weights 1, 2, 1 become
    // 0.25, 0.75, 1.
    for (int k = 1; k <= n; ++k) ar.PLCCUM(k) /= total;
  }
}

void reaction_maps() {
  const Workjexi2& i2 = workjexi2;
  const auto& ISPCOL = vokworkai.ISPCOL;
  const auto& ISPNUMR = workjexi1.ISPECNUM;
  WorkglobalVok& wv = workglobal_vok;
  const int np = vokworkbi.NPROC;
  const int nreac = reaction_count();
  for (int m = 1; m <= nreac; ++m) {
    // Reactions with a nonzero RATEA are passed over, and their IREACPROC entry stays as it was.
    if (workjexd1.RATEA(m) != 0.0) continue;
    int last = 0;
    for (int p = 1; p <= np; ++p)
      if (ISPCOL(p) == ISPNUMR(m)) last = p;
    wv.IREACPROC(m) = last;
  }
  if (i2.IHARMONIC * vokworkbi.IBULK != 0) {
    for (int k = 1; k <= std::clamp(i2.INUMBREACS, 0, ISIFTRDIM1); ++k)
      for (int m = 1; m <= nreac; ++m)
        if (workjexd1.RATEA(m) == 0.0 && ISPNUMR(m) == workjexi3.IREACNUMB(k)) wv.IREACFLY(k) = m;
  }
  if (np >= 1) {
    for (int p = 1; p <= np; ++p) {
      const int s = vokworkai.ISPTARG(p);
      // The whole condition before the question mark selects the value: without IKINETICS each
      // process weighs 1, with it just those on a neutral target species do.
      wv.COLWT(p) = i2.IKINETICS == 0 || (s >= 1 && vokworkai.ICHGSP(s) == 0) ? 1.0f : 0.0f;
      wv.IPROCREAC(p) = 0;
    }
    // The reverse of the first map. IPROCREAC was set to 0 above, so a process without a reaction
    // keeps 0, and if several reactions share its number the last one stays.
    for (int m = 1; m <= nreac; ++m) {
      if (workjexd1.RATEA(m) != 0.0) continue;
      for (int p = 1; p <= np; ++p)
        if (ISPCOL(p) == ISPNUMR(m)) wv.IPROCREAC(p) = m;
    }
  }
}

}  // namespace

void plasma_axial_extent(float& zlo, float& zhi) {
  const int nz = mesh_z();
  const float dz = workjexr2.DZ;
  int h = 0;
  // Looks along the axis column and stops at the first plasma row; a second plasma region higher
  // up is not counted.
  for (int j = 1; j <= nz && h == 0; ++j)
    if (workjexi1.IPLASMA(1, j) != 0) h = j;
  if (h == 0) {
    zlo = 0.0f;
    zhi = workjexr4.HEIGHT;
    return;
  }
  int a = nz + 1;
  for (int j = h + 1; j <= nz; ++j)
    if (workjexi1.IPLASMA(1, j) == 0) {
      a = j;
      break;
    }
  // With plasma in rows 3 to 7 and DZ = 0.5, h is 3 and a is 8, so the extent runs from 1.0 to
  // 3.5.
  zlo = static_cast<float>(h - 1) * dz;
  zhi = static_cast<float>(a - 1) * dz;
}

ProfileCentre profile_centre(int n, float zlo, float zhi) {
  const Workjexr2& r2 = workjexr2;
  ProfileCentre c{r2.RCENTER(n), r2.ZCENTER(n), r2.RFALL(n), r2.ZFALL(n)};
  // A zero in the deck means a default taken from the plasma extent: 1 to 4 cm gives a centre at
  // 2.5 and a fall-off of 1. A zero RCENTER is kept and means the axis.
  if (c.z == 0.0f) c.z = (zlo + zhi) / 2.0f;
  if (c.zfall == 0.0f) c.zfall = (zhi - zlo) / 3.0f;
  if (c.rfall == 0.0f) c.rfall = 2.0f * workjexr4.RADIUS / 3.0f;
  return c;
}

int profile_centres(std::array<ProfileCentre, 10>& c) {
  const int centres = std::clamp(workjexi2.IRZCENTERS, 0, 10);
  float zlo = 0.0f, zhi = 0.0f;
  plasma_axial_extent(zlo, zhi);
  for (int n = 1; n <= centres; ++n) c[n - 1] = profile_centre(n, zlo, zhi);
  return centres;
}

void clear_run_tallies() {
  // The per-cell energy tally, the heating and on-the-fly tallies were
  // cleared with the slice. The harmonics of the on-the-fly sources start
  // afresh every run until IBETTERSTATS, from which they gather over the
  // runs (with their weights, so that they stay means).
  const Workjexi2& i2 = workjexi2;
  if ((i2.ITER < i2.IBETTERSTATS || i2.IBETTERSTATS == 0) && i2.IHARMONIC * vokworkbi.IBULK != 0 &&
      i2.INHARMONICS > 0)
    zero_harmonic_tallies();
}

void store_region_gas_densities(int regions) {
  for (int k = 1; k <= regions; ++k)
    vokworkbr.XNGASMC(k) = workjexr2.PRES(k) * kDensPerTorrK / workjexr2.TGAS(k);
}

void store_mean_electron_temperature(float TEBAR) { vokworkbr.TEBAR = TEBAR; }

void valint2(DensityCopyArray& DENS) {
  const Workjexi2& i2 = workjexi2;
  Vokworkbr& br = vokworkbr;
  br.ECUTSEC = 0.0f;
  br.PIHALF = 1.5707964f;
  br.PI3HALF = 4.712389f;
  br.PI5HALF = 7.853982f;
  vok_real8.TWOPIDP = 6.283185307179586;
  plasma_parameters();
  scales();
  wall_step_limits();
  rows_and_volume();
  // The driver clears IDENSVAR before each set-up. If it is nonzero by now, the densities passed
  // in are kept and feed the placement table directly.
  if (vokworkbi.IDENSVAR == 0) initial_densities(DENS);
  placement_table(DENS);
  // At least 100 steps per period of the highest frequency: 10 MHz with ITRF = 64 gives 1e-9 s.
  // The driver must set FREQMAX beforehand.
  vok_real8.DTMC = vok_real8.FREQMAX > 0.0 ? 1.0 / vok_real8.FREQMAX / std::max(100, i2.ITRF) : 0.0;
  clear_run_tallies();
  crossx();
  efarray();
  if (i2.IST_ANG != 0) ang_array();
  size_distribution_tallies();
  if (i2.IBF == 2 && workjexr4.XMAGFALL != 0.0f) bfield_vok();
  reaction_maps();
}

}  // namespace duvo
