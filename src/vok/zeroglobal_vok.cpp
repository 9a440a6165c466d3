// Clearing and first-iteration set-up of an electron Monte Carlo run: the
// Monte Carlo slice of the shared work block, the beam heating of the bulk
// electrons, the heavy-particle flux tallies of the electrons, the RF phase
// factors and the per-cell electron quantities of a skipped first iteration.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "common/constants.h"
#include "common/test_seams.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "services/mesh_lookup.h"
#include "tarsel/tarsel.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr4.h"
#include "workkin.h"
#include "rates/pusher.h"
#include "workvok.h"

namespace duvo {

namespace {

// Iterations summed into EBHEATSUM, and the flux slot last cleared: both
// live for one run of the program.
int ICOUNT = 0;
int IPCMCEBT = 0;
DUVO_STATE_RESET(vok_run_setup_saved, [] {
  ICOUNT = 0;
  IPCMCEBT = 0;
})

int mesh_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int mesh_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

// Clears the mesh cells for the third-index range lo to hi, both ends included; a range with hi
// below lo clears nothing. Each fill runs over nr consecutive elements, so the first index must be
// the contiguous one in storage.
template <class A>
void zero_cells(A& a, int nr, int nz, int lo, int hi) {
  for (int k = lo; k <= hi; ++k)
    for (int j = 1; j <= nz; ++j) std::fill(&a(1, j, k), &a(1, j, k) + nr, 0);
}

}  // namespace

void clear_process_count() { vokworkbi.NPROC = 0; }

// Returns the count after the increment, so the first process after clear_process_count gets
// number 1, matching the 1-based loops over NPROC.
int count_process() { return ++vokworkbi.NPROC; }

// Raises the stored frequency itself to at least 1 as well as returning it, so later readers of
// FREQFLD see the floored value.
float floor_field_frequency() {
  vokworkbr.FREQFLD = std::max(vokworkbr.FREQFLD, 1.0f);
  return vokworkbr.FREQFLD;
}

void begin_boltzmann_setup(double FREQMAX) {
  vokworkbi.IDENSVAR = 0;
  vok_real8.FREQMAX = FREQMAX;
}

void let_densities_vary() { vokworkbi.IDENSVAR = 1; }

ElectronTableArrays electron_table_arrays() {
  return ElectronTableArrays{vokworkai.IBINRG,  vokworkar1.ENBIN,  vokworkar1.DENBIN, vokworkar1.V2BIN,
                             vokworkar1.VBIN,   vokworkbi.NEBIN,   vokworkar1.THRESH, vokworkai.ISPTARG,
                             vokworkar2.ELFRAC, vokworkar1.DENMAX, workglobal_vok.XSEC, vok_real8.FBOLTZ,
                             vokworkbi.IFREQ_BOLTZ, vokworkbr.FREQ_BOLTZ, vokworkdp.DPROW};
}

ElectronEnergyArrays electron_energy_arrays() {
  WorkglobalVok& w = workglobal_vok;
  return ElectronEnergyArrays{w.CRP,  w.CRM,  w.CZP, w.CZM, w.TEOLD, w.TECHK, w.KAPR,
                              w.KAPZ, w.AEP,  w.AEM, w.ANP, w.ANM,   w.APC,   w.SETE};
}

// vokeb skips this call when IVOK is 1, so the beam run then starts from whatever these arrays
// already hold.
void zeroglobal_vok() {
  std::memset(static_cast<void*>(&workglobal_vok), 0, sizeof workglobal_vok);
  // The large per-cell arrays: only the cells, bins, reactions and phases a
  // run of this mesh can touch.
  WorkglobalVokCells& c = workglobal_vok_cells;
  const int nr = mesh_r(), nz = mesh_z();
  // An empty mesh still has the shared block cleared above; the per-cell arrays are left as they
  // were.
  if (nr < 1 || nz < 1) return;
  const int phases = std::clamp(workjexi2.ITRF + 1, 0, IPHASEDIM);
  zero_cells(c.ERC, nr, nz, 0, phases);
  zero_cells(c.EZC, nr, nz, 0, phases);
  zero_cells(c.BTHC, nr, nz, 0, phases);
  zero_cells(c.EEDMC, nr, nz, 1, NEBINDIM);
  zero_cells(c.RATEMC, nr, nz, 1, reaction_count());
  zero_cells(c.CUMEDF, nr, nz, 0, NEBINDIM);
  zero_cells(c.IEEBIN, nr, nz, 1, NEEDIM);
  // Here the energy bin is the first index and the radial cell the second, so zero_cells does not
  // fit: one fill covers NEBINDIM + 1 bins for nr cells in a row.
  for (int j = 1; j <= nz; ++j) std::fill(&c.CUMEDFCELL(0, 1, j), &c.CUMEDFCELL(0, 1, j) + (NEBINDIM + 1) * nr, 0.0f);
  zero_cells(vokworkonfly.ONFLY, nr, nz, 1, std::min(3 + reaction_count(), ONFLYDIM));
  if (workjexi2.IJEVOK != 0) {
    vok_current_harmonic.VELH.fill({0.0, 0.0});
    vok_current_harmonic.VELNORM.fill(0.0);
  }
}

void zero_harmonic_tallies() {
  Vokworkonfly& t = vokworkonfly;
  const int nr = mesh_r(), nz = mesh_z();
  const int nh = std::clamp(workjexi2.INHARMONICS, 0, ONFLYHHDIM);
  const int nl = std::clamp(workjexi2.INUMBREACS, 0, ONFLYHRDIM);
  if (nr < 1 || nz < 1) return;
  zero_cells(t.ONFLYHE, nr, nz, 1, nh);
  for (int h = 1; h <= nh; ++h)
    for (int l = 1; l <= nl; ++l)
      for (int j = 1; j <= nz; ++j) std::fill(&t.ONFLYHR(1, j, l, h), &t.ONFLYHR(1, j, l, h) + nr, 0.0);
  for (int j = 1; j <= nz; ++j) std::fill(&t.ONFLYHW(1, j), &t.ONFLYHW(1, j) + nr, 0.0);
}

// Turns the heating gathered in EBHEAT into EBHEATAVE and empties EBHEAT for the next gathering.
// From iteration IEBEAM_BULK_STO on, the result is a running mean: heatings of 2 and then 4 give a
// sum of 6, a count of 2 and an average of 3. Before that, or with the switch at 0, it is the
// latest heating alone. Each call in the averaging range counts as one sample, so a second call in
// an iteration would dilute the mean.
void zero_ebheating() {
  VokEbheat& h = vok_ebheat;
  const Workjexi2& i2 = workjexi2;
  const bool average = i2.IEBEAM_BULK_STO != 0 && i2.ITER >= i2.IEBEAM_BULK_STO;
  if (average) {
    if (ICOUNT == 0) h.EBHEATSUM.fill(0.0);
    ICOUNT += 1;
  }
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int i = 1; i <= IMESHRDIM; ++i) {
      if (average) {
        h.EBHEATSUM(i, j) += h.EBHEAT(i, j);
        h.EBHEATAVE(i, j) = h.EBHEATSUM(i, j) / ICOUNT;
      } else {
        h.EBHEATAVE(i, j) = h.EBHEAT(i, j);
      }
      h.EBHEAT(i, j) = 0.0;
    }
}

void fluxpcmc_zero_vok(int MODE) {
  // A MODE other than 1 or 2 leaves IPCMCEBT alone and so clears the slot chosen by the last call.
  if (MODE == 1) IPCMCEBT = workkini2.IPCMC_EB_INDEX;
  if (MODE == 2) IPCMCEBT = workkini2.IPCMC_E_INDEX;
  // The wall-flux distributions of the slot (energy by angle by side, per
  // statistics material): the heavy-particle Monte Carlo keeps the tables
  // and clears the slot.
  if (IPCMCEBT < 1 || IPCMCEBT > IPCMCDIM + 1) return;
  // The clearing routine is tested first because it may be null; nothing is cleared then.
  if (const ElectronWallStatsClear clear = electron_wall_stats_clear()) clear(IPCMCEBT);
}

// Decides whether this iteration collects wall fluxes and whether the slot is emptied first. With
// IPCMC_START 10 and 20 iterations, it clears at 2 and 10 and collects from 10 to 20; with
// IPCMC_START 0 it clears at 2 and 20 and collects at 20 only.
PcmcFluxRule pcmc_flux_rule(int IPCMC, int slot, int ITER, int ITERATIONS, int IPCMC_START, int IPCMC_PROF_AVE) {
  if (IPCMC != 1 || slot <= 0) return {0, false};
  const int collect = ITER == ITERATIONS || (IPCMC_START != 0 && ITER >= IPCMC_START) ? 1 : 0;
  bool clear = false;
  if (IPCMC_START == 0) {
    clear = ITER == 2 || ITER == ITERATIONS;
  } else if (ITER <= IPCMC_START) {
    // The test against ITERATIONS matters when the run ends before IPCMC_START: the last iteration
    // still collects, so it must start from an empty slot.
    clear = ITER == IPCMC_START || ITER == 2 || ITER == ITERATIONS;
  } else {
    // With a positive IPCMC_START, iteration 2 gets here only when the start is 1. Collection is
    // already under way then, and an IPCMC_PROF_AVE of 2 or more keeps what iteration 1 gathered.
    clear = ITER == 2 && ITER > IPCMC_PROF_AVE;
  }
  return {collect, clear};
}

int pcmc_flux_slot() { return workkini2.IPCMC_E_INDEX; }

// Tabulates exp(-2 pi i k / n) by repeated multiplication. For n = 4 the entries 0 to 4 are 1, -i,
// -1, i and 1, to rounding.
void set_w2trans() {
  const int n = std::clamp(workjexi2.ITRF, 1, IPHASEDIM);
  auto& W2 = vok_complex.W2TRANS;
  const float a = -2.0f * 3.1415927f / static_cast<float>(n);
  const std::complex<float> W(std::cos(a), std::sin(a));
  W2(0) = std::complex<float>(1.0f, 0.0f);
  for (int k = 1; k <= n - 1; ++k) W2(k) = W2(k - 1) * W;
  // Copied rather than multiplied, so the period closes exactly without accumulated rounding.
  W2(n) = W2(0);
}

// Gives every mesh cell the same starting state, with zero reaction rates. FREQMAX and XNGASMC
// must be set beforehand, since the collision frequency and conductivity are derived from them.
void firstiter(float TE) {
  const Workjexi2& i2 = workjexi2;
  WorkglobalVok& w = workglobal_vok;
  WorkglobalVokCells& c = workglobal_vok_cells;
  const float nu = vokworkbr.XNGASMC(1) * 1.0e-7f;
  const float ne = workjexr4.XNEINIT;
  const double omega = static_cast<double>(constants::TWOPI_F) * vok_real8.FREQMAX;
  const double NU = nu;
  // Drude form of the conductivity: it falls as 1 / (1 + (omega/nu)^2), so at omega equal to nu it
  // is half its zero-frequency value. A zero collision frequency gives 0 instead of a division by
  // zero.
  const float sigma = NU > 0.0 ? static_cast<float>(2.81e-4 * ne / (NU * ((omega / NU) * (omega / NU) + 1.0))) : 0.0f;
  const int nr = mesh_r(), nz = mesh_z();
  const int nreac = reaction_count();
  RfCellArray<float>& SIGMAP = plasma_conductivity_arrays().SIGMAP;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      w.COLFMC(i, j) = nu;
      vok_cell_results.COLFMCREL(i, j) = nu;
      w.ENEMC(i, j) = ne;
      w.TEMC(i, j) = TE;
      vok_cell_results.TEMCREL(i, j) = TE;
      SIGMAP(i, j) = sigma;
      for (int r = 1; r <= nreac; ++r) {
        c.RATEMC(i, j, r) = 0.0f;
        vok_cell_results.RATEMCREL(i, j, r) = 0.0f;
      }
    }
  vokworkbr.TEBAR = TE;
  for (int p = 1; p <= std::clamp(vokworkbi.NPROC, 0, IREACDIM); ++p) vokworkar2.RATEAV(p) = 0.0f;
  // vokeb sets IBULK to 0, so a set-up made for the beam electrons leaves these tallies untouched.
  if (i2.IONTHEFLY != 0 && vokworkbi.IBULK != 0)
    zero_cells(vokworkonfly.ONFLY, nr, nz, 1, std::min(3 + nreac, ONFLYDIM));
  if (i2.IHARMONIC != 0 && vokworkbi.IBULK != 0) {
    zero_harmonic_tallies();
    // The limits here are those of the result arrays, NHARDIM, while zero_harmonic_tallies clamps
    // the same inputs to the tally dimensions.
    for (int h = 1; h <= std::clamp(i2.INHARMONICS, 0, NHARDIM); ++h)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          vok_cell_results.TEHARM(i, j, h) = {0.0f, 0.0f};
          for (int l = 1; l <= std::clamp(i2.INUMBREACS, 0, NHARDIM); ++l) vok_cell_results.HARMSRC(i, j, l, h) = {0.0f, 0.0f};
        }
  }
}

}  // namespace duvo
