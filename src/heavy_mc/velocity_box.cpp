// The velocity-statistics box: its fit to the mesh, its tallies and its file.
#include "heavy_mc/velocity_box.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "state_registry.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexpc.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workpcmc.h"

namespace duvo {

// Collects time-weighted energy and speed distributions of heavy particles, resolved by signed
// angle, inside a rectangle of the mesh, and prints them to velocity.prof. The state is this one
// object plus the option words in the shared blocks. check_pcmcvelo must run first, because it
// rewrites the limits and spacings and derives the box counts. valint_pcmcvelo turns those counts
// into zeroed storage and bin widths. pcmcvelo bins single steps with those widths, and
// writevelocity prints the result without altering it.
VelocityBox workpcmcvelo;

namespace {

int velocity_writes = 0;  // writevelocity calls of this run
// Tallies and counter go back to their initial state together, so the first writevelocity after a
// reset creates the file anew.
DUVO_STATE_RESET(velocity_box, [] {
  workpcmcvelo = VelocityBox{};
  velocity_writes = 0;
})

constexpr float kTwoPiF = 6.2831855f;

// Set-up and writer both take the species count from here, so a negative option gives no species
// and a large one stops at IPCMCDIM.
int box_species() { return std::clamp(workjexi2.IPCMCSPEC, 0, IPCMCDIM); }

}  // namespace

// Reads the limits and spacings that check_pcmcvelo rewrites in place, so the grid matches the
// tallies only after that call.
VelocityBoxGrid velocity_box_grid(const VelocityBox& b) {
  return VelocityBoxGrid{workjexpc.VDISRMIN_SH, workjexpc.VDISZMIN_SH, workjexpc.DRRPCMC_SH, workjexpc.DZZPCMC_SH,
                         b.IDELR_SH, b.IDELZ_SH};
}

// Works in place on the option words, so it is meant for limits as read in. A second pass over
// fitted limits would lower each one lying on a cell face by another cell. Errors are gathered in
// one list and reported together at the end.
void check_pcmcvelo() {
  Workjexpc& pc = workjexpc;
  const Workjexi2& i2 = workjexi2;
  VelocityBox& b = workpcmcvelo;
  const float DELR = workjexr2.DR, DELZ = workjexr2.DZ;
  const int IRBINS = workjexi1.IRBINS, IZBINS = workjexi1.IZBINS;
  // 1. Each limit moves down to the lower face of its cell.
  const int i_rmax = static_cast<int>(pc.VDISRMAX_SH * 0.999999f / DELR);
  // The factor just below 1 puts a limit lying exactly on a face into the cell beneath it. With
  // DELR = 0.5, a maximum of 2.0 gives 3.999996, hence index 3, a fitted limit of 1.5 and the
  // one-based column 4.
  const int i_rmin = static_cast<int>(pc.VDISRMIN_SH * 0.999999f / DELR);
  const int i_zmax = static_cast<int>(pc.VDISZMAX_SH * 0.999999f / DELZ);
  const int i_zmin = static_cast<int>(pc.VDISZMIN_SH * 0.999999f / DELZ);
  pc.VDISRMAX_SH = static_cast<float>(i_rmax) * DELR;
  pc.VDISRMIN_SH = static_cast<float>(i_rmin) * DELR;
  pc.VDISZMAX_SH = static_cast<float>(i_zmax) * DELZ;
  pc.VDISZMIN_SH = static_cast<float>(i_zmin) * DELZ;
  b.IVDISRMAX_SH = i_rmax + 1;
  b.IVDISRMIN_SH = i_rmin + 1;
  b.IVDISZMAX_SH = i_zmax + 1;
  b.IVDISZMIN_SH = i_zmin + 1;
  // 2, 3. The spacings: radially a whole multiple or fraction of a column,
  // axially a whole fraction of a row when below it.
  const bool dr_zero = pc.DRRPCMC_SH == 0.0f, dz_zero = pc.DZZPCMC_SH == 0.0f;
  // A spacing wider than a column is rounded up to whole columns, a finer one down to a whole
  // fraction. With DELR = 0.5, 0.8 becomes 1.0 (two columns) and 0.2 becomes 0.5 / 3. An equal
  // spacing stays as it is.
  if (!dr_zero) {
    if (pc.DRRPCMC_SH > DELR)
      pc.DRRPCMC_SH = static_cast<float>(static_cast<int>(pc.DRRPCMC_SH * 0.999999f / DELR + 1.0f)) * DELR;
    else if (pc.DRRPCMC_SH < DELR)
      pc.DRRPCMC_SH = DELR / static_cast<float>(static_cast<int>(DELR * 0.999999f / pc.DRRPCMC_SH + 1.0f));
  }
  // Unlike the radial spacing, one larger than a row is left as given.
  if (!dz_zero && pc.DZZPCMC_SH < DELZ)
    pc.DZZPCMC_SH = DELZ / static_cast<float>(static_cast<int>(DELZ * 0.999999f / pc.DZZPCMC_SH + 1.0f));
  // 4. Box counts (a zero spacing gives none: it is refused below).
  const float W = pc.VDISRMAX_SH - pc.VDISRMIN_SH, H = pc.VDISZMAX_SH - pc.VDISZMIN_SH;
  // The width runs between the lower faces of the first and last cells, so the last column has to
  // be added. Limits of 0.5 and 1.5 with a spacing of 0.5 give int(1.999998 + 0.5) + 1 = 3, which
  // matches mesh columns 2 to 4.
  b.IDELR_SH = dr_zero ? 0 : static_cast<int>(W * 0.999999f / pc.DRRPCMC_SH + 0.5f) + 1;
  b.IDELZ_SH = dz_zero ? 0 : static_cast<int>(H * 0.999999f / pc.DZZPCMC_SH + 0.5f) + 1;

  // 5. Every check, then one stop.
  std::vector<std::string> lines;
  // Only queues the message, so later checks still run and one stop can show every problem.
  auto fail = [&](std::initializer_list<std::string> text) {
    lines.push_back("");
    lines.push_back("");
    lines.push_back("****ERROR****");
    for (const std::string& t : text) lines.push_back("     " + t);
  };
  const std::string box = "\"box\"";
  if (b.IVDISRMAX_SH > IRBINS)
    fail({"For the IPCMCVELO option, maximum bin for " + box,
          fformat("('IVDISRMAX_SH = ',I5,' > IRBINS = ',I5)", b.IVDISRMAX_SH, IRBINS), "which is not allowed."});
  if (b.IVDISRMIN_SH < 1)
    fail({"For the IPCMCVELO option, minimum bin for " + box,
          fformat("('IVDISRMIN_SH = ',I5,' <= 0 which is not allowed.')", b.IVDISRMIN_SH)});
  if (b.IVDISZMAX_SH > IZBINS)
    fail({"For the IPCMCVELO option, maximum bin for " + box,
          fformat("('IVDISZMAX_SH = ',I5,' > IZBINS = ',I5)", b.IVDISZMAX_SH, IZBINS), "which is not allowed."});
  if (b.IVDISZMIN_SH < 1)
    fail({"For the IPCMCVELO option, minimum bin for " + box,
          fformat("('IVDISZMIN_SH = ',I5,' <= 0 which is not allowed.')", b.IVDISZMIN_SH)});
  if (b.IDELR_SH > IDELRDIM_SH)
    fail({"For the IPCMCVELO option, width of " + box,
          fformat("('IDELR_SH = ',I5,' > IDELRDIM_SH =',I5)", b.IDELR_SH, IDELRDIM_SH), "which is not allowed."});
  if (b.IDELZ_SH > IDELZDIM_SH)
    fail({"For the IPCMCVELO option, height of " + box,
          fformat("('IDELZ_SH = ',I5,' > IDELZDIM_SH =',I5)", b.IDELZ_SH, IDELZDIM_SH), "which is not allowed."});
  // The angle in pcmcvelo comes from an arcsine of a ratio between 0 and 1, so it cannot exceed 90
  // degrees.
  if (pc.VDISANGMAX_SH > 90.0f)
    fail({"For the IPCMCVELO option, angular width of " + box,
          fformat("('VDISANGMAX_SH=',1PE10.3,' > 90.0 which is not allowed.')", pc.VDISANGMAX_SH)});
  if (i2.IVDISANGBINS_SH > IANG_DIM_SH)
    fail({"For the IPCMCVELO option, angular bins of " + box,
          fformat("('IVDISANGBINS_SH = ',I5,' > IANG_DIM_SH = ',I5)", i2.IVDISANGBINS_SH, IANG_DIM_SH),
          "which is not allowed."});
  // A zero spacing is left out here because it gets its own message below.
  if (!dr_zero && pc.DRRPCMC_SH < W / 4.0f)
    fail({"For the IPCMCVELO option, r-spacing of " + box,
          fformat("('DRRPCMC_SH=',1PE10.3,'< maximum resolution =',1PE10.3)", pc.DRRPCMC_SH, W / 4.0f),
          "which is not allowed."});
  if (!dz_zero && pc.DZZPCMC_SH < H / 15.0f)
    fail({"For the IPCMCVELO option, z-spacing of " + box,
          fformat("('DZZPCMC_SH=',1PE10.3,'< maximum resolution =',1PE10.3)", pc.DZZPCMC_SH, H / 15.0f),
          "which is not allowed."});
  auto zero = [&](bool is_zero, const char* text) {
    if (is_zero) fail({"For the IPCMCVELO option, ", text, "A non-zero value is required."});
  };
  zero(pc.VDIS_MAX_SH == 0.0f, "VDIS_MAX_SH = 0.");
  zero(pc.VELO_MAX_SH == 0.0f, "VELO_MAX_SH = 0.");
  zero(pc.VDISANGMAX_SH == 0.0f, "VDISANGMAX_SH = 0.");
  zero(i2.IENG_BINS_SH == 0, "IENG_BINS_SH = 0.");
  zero(i2.IVELO_BINS_SH == 0, "IVELO_BINS_SH = 0.");
  zero(i2.IVDISANGBINS_SH == 0, "= IVDISANGBINS_SH=0.");
  // These four tests see the fitted limits, not the ones entered. A minimum no larger than one
  // cell has already become 0 and is refused here.
  zero(pc.VDISRMAX_SH == 0.0f, "VDISRMAX_SH= 0.");
  zero(pc.VDISRMIN_SH == 0.0f, "VDISRMIN_SH= 0.");
  zero(pc.VDISZMAX_SH == 0.0f, "VDISZMAX_SH= 0.");
  zero(pc.VDISZMIN_SH == 0.0f, "VDISZMIN_SH= 0.");
  zero(dr_zero, "DRRPCMC_SH= 0.");
  zero(dz_zero, "DZZPCMC_SH= 0.");
  // Counts that give no bin width, a negative angle count, or tallies beyond
  // their storage.
  auto count = [&](const char* key, int n, int lo, int hi) {
    if (n == 0) return;  // reported above
    if (n < lo || n > hi)
      fail({"For the IPCMCVELO option, " + std::string(key) + fformat("(' = ',I6)", n),
            fformat("('must lie between ',I3,' and ',I3,'.')", lo, hi)});
  };
  // The lower bound is 2 because valint_pcmcvelo divides by the count minus one; a single bin
  // would divide by zero.
  count("IENG_BINS_SH", i2.IENG_BINS_SH, 2, IEBINDIM_SH);
  count("IVELO_BINS_SH", i2.IVELO_BINS_SH, 2, IVBINDIM_SH);
  if (i2.IVDISANGBINS_SH < 0)
    fail({"For the IPCMCVELO option, " + fformat("('IVDISANGBINS_SH = ',I6)", i2.IVDISANGBINS_SH),
          "A positive value is required."});
  if (i2.IPCMCPHASE > 0 && (i2.IPHASE_BINS_SH < 1 || i2.IPHASE_BINS_SH > IPHASEDIM_SH))
    fail({"For the IPCMCVELO option, " + fformat("('IPHASE_BINS_SH = ',I6)", i2.IPHASE_BINS_SH),
          fformat("('must lie between ',I3,' and ',I3,'.')", 1, IPHASEDIM_SH)});
  // Without phase resolution a count of 0 is allowed, and valint_pcmcvelo then takes the whole
  // cycle as the phase width.
  if (i2.IPCMCPHASE <= 0 && (i2.IPHASE_BINS_SH < 0 || i2.IPHASE_BINS_SH > IPHASEDIM_SH))
    fail({"For the IPCMCVELO option, " + fformat("('IPHASE_BINS_SH = ',I6)", i2.IPHASE_BINS_SH),
          fformat("('must lie between ',I3,' and ',I3,'.')", 0, IPHASEDIM_SH)});
  // 6. One stop for all of them.
  if (!lines.empty()) stop_with_message(Sink::ReportFirst, lines);
}

// Needs the box counts and cell indices from check_pcmcvelo. Calling it again discards whatever
// has been tallied.
void valint_pcmcvelo() {
  VelocityBox& b = workpcmcvelo;
  const Workjexi2& i2 = workjexi2;
  // 1. Tallies of this run, sized to the counts in use.
  b.NR = std::clamp(b.IDELR_SH, 0, IDELRDIM_SH);
  // The clamped copies describe the storage really allocated. pcmcvelo and writevelocity test
  // against them rather than against the option words, which may change later.
  b.NZ = std::clamp(b.IDELZ_SH, 0, IDELZDIM_SH);
  b.NE = std::clamp(i2.IENG_BINS_SH, 0, IEBINDIM_SH);
  b.NV = std::clamp(i2.IVELO_BINS_SH, 0, IVBINDIM_SH);
  b.NA = std::clamp(i2.IVDISANGBINS_SH, 0, IANG_DIM_SH);
  b.NP = std::clamp(i2.IPHASE_BINS_SH, 0, IPHASEDIM_SH);
  b.NS = box_species();
  // Angle bins run from -NA to NA with a shared bin 0, so NA = 10 needs 21.
  const std::size_t angles = static_cast<std::size_t>(2 * b.NA + 1);
  const std::size_t base = static_cast<std::size_t>(b.NR) * b.NZ * angles * b.NS;
  // The phase tallies have no radial index, so NR does not enter their size.
  const std::size_t phased = static_cast<std::size_t>(b.NZ) * angles * b.NP * b.NS;
  // assign both resizes and zeroes, so nothing survives from an earlier, differently sized set-up.
  b.EDIST_SH.assign(base * b.NE, 0.0f);
  b.VDIST_SH.assign(base * b.NV, 0.0f);
  b.EPHDIST_SH.assign(phased * b.NE, 0.0f);
  b.VPHDIST_SH.assign(phased * b.NV, 0.0f);
  // 2. Bin widths.
  const Workjexpc& pc = workjexpc;
  // Dividing by the count minus one leaves one bin beyond the maximum: with 101 bins up to 100 eV
  // the width is 1 eV, and bin 101 takes energies just above 100 eV.
  b.DE_SH = pc.VDIS_MAX_SH / static_cast<float>(i2.IENG_BINS_SH - 1);
  b.DV_SH = pc.VELO_MAX_SH / static_cast<float>(i2.IVELO_BINS_SH - 1);
  b.DANG_SH = pc.VDISANGMAX_SH / static_cast<float>(i2.IVDISANGBINS_SH);
  b.DPH_SH = i2.IPHASE_BINS_SH > 0 ? kTwoPiF / static_cast<float>(i2.IPHASE_BINS_SH) : kTwoPiF;
  b.RADDEG = 57.29578f;
  // 3. The plasma cells of the box.
  for (int iz = 1; iz <= IMESHZDIM; ++iz)
    for (int ir = 1; ir <= IMESHRDIM; ++ir) b.IVELOMASK(ir, iz) = 0;
  // The ranges are cut to the mesh dimensions so that the mask is not indexed outside its array.
  for (int iz = std::max(b.IVDISZMIN_SH, 1); iz <= std::min(b.IVDISZMAX_SH, IMESHZDIM); ++iz)
    for (int ir = std::max(b.IVDISRMIN_SH, 1); ir <= std::min(b.IVDISRMAX_SH, IMESHRDIM); ++ir)
      b.IVELOMASK(ir, iz) = cell_material(ir, iz) == 0 ? 1 : 0;
}

// Derives a side, a signed angle bin, energy and speed bins and, if wanted, a phase bin, then adds
// the same weight times time to the matching tallies. A step outside a tally's range is dropped,
// not put into its last bin.
void pcmcvelo(int IR, int IZ, const PART& p, double T, double V2, double E, float WEIGHT, double DT, int J) {
  VelocityBox& b = workpcmcvelo;
  if (IR < 1 || IR > b.NR || IZ < 1 || IZ > b.NZ || J < 1 || J > b.NS) return;
  const double pi = 3.141592653589793, twopi = 2.0 * pi;
  // 1. Side: 1 when the horizontal velocity points away from the axis.
  int side;
  if (workjexi2.IXZ == 1) {
    side = p.vx <= 0.0 ? 1 : 2;
  } else {
    // The quarter turn maps the half plane around the outward direction onto 0 to pi. Motion
    // straight outward gives pi/2 (side 1), straight inward 3 pi/2 (side 2). fmod keeps the sign
    // of its argument, hence the added full turn below.
    double psi = std::fmod(0.5 * pi + std::atan2(p.vy, p.vx) - std::atan2(p.y, p.x), twopi);
    if (psi < 0.0) psi += twopi;
    side = psi >= 0.0 && psi <= pi ? 1 : 2;
  }
  // 2, 3. Angle from the axial direction and its signed bin.
  const double vperp = workjexi2.IXZ == 1 ? std::abs(p.vx) : std::sqrt(p.vx * p.vx + p.vy * p.vy);
  // vz enters squared, so motion up and down the axis share the same angle. The small addend gives
  // a particle at rest an angle of 0 instead of 0/0, and the minimum keeps rounding from pushing
  // the arcsine argument above 1.
  const double theta = std::asin(std::min(vperp / (std::sqrt(vperp * vperp + p.vz * p.vz) + 1.0e-10), 1.0));
  // Half a bin is added so that bin 0 is centred on the axial direction. With 2-degree bins, 3.5
  // degrees gives 4.5 / 2 = 2.25, bin 2, which becomes -2 on side 1.
  int k = static_cast<int>((0.5f * b.DANG_SH + static_cast<float>(theta) * b.RADDEG) * 0.999999f / b.DANG_SH);
  if (side == 1 && k != 0) k = -k;
  if (std::abs(k) > b.NA) return;
  // 4. Energy and speed bins (beyond the integer range: no bin).
  const double qe = std::abs(E * static_cast<double>(0.99999f) / b.DE_SH) + 1.0;
  const double qv = std::abs(std::sqrt(V2) * static_cast<double>(0.99999f) / b.DV_SH) + 1.0;
  const int ie = qe < 1.0e9 ? static_cast<int>(qe) : 1000000000;
  const int iv = qv < 1.0e9 ? static_cast<int>(qv) : 1000000000;
  // 5-7. The tallies.
  const double w = static_cast<double>(WEIGHT) * DT;
  const bool phased = workjexi2.IPCMCPHASE > 0 && b.NP > 0;
  int ip = 1;
  if (phased) {
    const double F = workjexd1.FREQ;
    if (F > 0.0) {
      // Whole RF periods are removed first. At 2.3 periods with 12 phase bins, 0.3 of a cycle
      // remains, q is about 3.6 and the bin is 4. A zero frequency leaves bin 1.
      const double tph = T - static_cast<double>(static_cast<long long>(T * F)) / F;
      const double q = tph * F * static_cast<double>(kTwoPiF) * static_cast<double>(0.99999f) / b.DPH_SH;
      ip = q < 1.0e9 ? static_cast<int>(q) + 1 : b.NP;
    }
    // Keeps the index inside the storage, for instance when a negative time gives a bin below 1.
    ip = std::clamp(ip, 1, b.NP);
  }
  if (ie <= b.NE) {
    float& e = b.edist(IR, IZ, ie, k, J);
    e = static_cast<float>(static_cast<double>(e) + w);
    if (phased) {
      // Steps from all box columns add to the same element here, because IR is not an index of
      // this tally.
      float& ep = b.ephdist(IZ, ie, k, ip, J);
      ep = static_cast<float>(static_cast<double>(ep) + w);
      if (iv <= b.NV) {
        float& vp = b.vphdist(IZ, iv, k, ip, J);
        vp = static_cast<float>(static_cast<double>(vp) + w);
      }
    }
  }
  if (iv <= b.NV) {
    float& v = b.vdist(IR, IZ, iv, k, J);
    v = static_cast<float>(static_cast<double>(v) + w);
  }
}

// The header records carry the counts and widths, and the tallies follow species by species in a
// fixed order. A change of loop order or record changes the file's layout for whatever reads it.
void writevelocity() {
  const VelocityBox& b = workpcmcvelo;
  const Workjexi2& i2 = workjexi2;
  const Workjexpc& pc = workjexpc;
  constexpr int unit = 55;
  // Created by the run's first call, rewritten whole by the later ones.
  open_unit(unit, "velocity.prof", velocity_writes == 0 ? FileStatus::NewReplace : FileStatus::Replace);
  ++velocity_writes;
  const int NS = box_species();
  write_fmt(unit, "(6I10)", i2.IPCMCSPEC);
  write_fmt(unit, "(6I10)",
            std::vector<int>{workjexi1.IRBINS, workjexi1.IZBINS, b.IDELR_SH, b.IDELZ_SH, i2.IENG_BINS_SH,
                             i2.IVELO_BINS_SH, i2.IVDISANGBINS_SH, i2.IPHASE_BINS_SH});
  write_fmt(unit, "(1P,6E15.4)", std::vector<float>{pc.VDISRMAX_SH, pc.VDISRMIN_SH, pc.VDISZMAX_SH, pc.VDISZMIN_SH});
  write_fmt(unit, "(1P,6E15.4)",
            std::vector<float>{pc.DRRPCMC_SH, pc.DZZPCMC_SH, b.DE_SH, b.DV_SH, b.DANG_SH, b.DPH_SH});
  write_fmt(unit, "(6I10)", std::vector<int>{b.IVDISRMAX_SH, b.IVDISRMIN_SH, b.IVDISZMAX_SH, b.IVDISZMIN_SH});
  std::vector<float> masses;
  for (int j = 1; j <= NS; ++j) {
    const int i = workpcmci1.PCMCMAP(j);
    // A map entry outside the species table gives a mass of 0, so the masses stay aligned with the
    // Monte Carlo species numbers.
    masses.push_back(i >= 1 && i <= ISPECDIM ? workjexr6.SPMASS(i) : 0.0f);
  }
  if (!masses.empty()) write_fmt(unit, "(1P,6E15.4)", masses);

  if (unit_is_open(kReportUnit)) {
    write_line(kReportUnit, "");
    write_line(kReportUnit, "");
    write_line(kReportUnit, "     **** PLASMA CHEMISTRY MONTE CARLO VELOCITY-PHASE-POSITION STATISTICS ****");
    write_line(kReportUnit, "     Velocity Distributions for the following");
    write_line(kReportUnit, "     species are being written to \"velocity.prof\":");
    write_line(kReportUnit, "");
    std::string line;
    for (int j = 1; j <= NS; ++j) {
      line += (line.empty() ? std::string(10, ' ') : std::string(" ")) + std::string(workjexc1.CPCMCSPEC(j).view());
      // Breaks after every fifth name and after the last: seven species give lines of five and
      // two.
      if (j % 5 == 0 || j == NS) {
        write_line(kReportUnit, line);
        line.clear();
      }
    }
  }

  // The tallies as sized by this run's set-up; zeros beyond them (a count
  // the set-up did not see).
  VelocityBox& t = workpcmcvelo;
  // The loops follow the counts printed in the header, not the allocated sizes, so the number of
  // values agrees with the header.
  const int NR = b.IDELR_SH, NZ = b.IDELZ_SH, NE = i2.IENG_BINS_SH, NV = i2.IVELO_BINS_SH;
  const int NA = i2.IVDISANGBINS_SH, NP = i2.IPHASE_BINS_SH;
  auto in = [&](int ir, int iz, int bin, int k, int p, int nb) {
    return ir <= t.NR && iz <= t.NZ && bin <= nb && std::abs(k) <= t.NA && p <= t.NP;
  };
  std::vector<float> v;
  // Each tally starts on a new record, and an empty one writes nothing, as the phase tallies do
  // when NP is 0.
  auto flush = [&] {
    if (!v.empty()) write_fmt(unit, "(1P,6E15.4)", v);
    v.clear();
  };
  for (int j = 1; j <= NS; ++j) {
    write_fmt(unit, "(A10)", workjexc1.CPCMCSPEC(j));
    const bool have = j <= t.NS;
    // The radial index varies fastest, then axial row, bin and angle from -NA to NA; the phase
    // tallies drop the radial loop and put phase outermost.
    for (int k = -NA; k <= NA; ++k)
      for (int ie = 1; ie <= NE; ++ie)
        for (int iz = 1; iz <= NZ; ++iz)
          for (int ir = 1; ir <= NR; ++ir) v.push_back(have && in(ir, iz, ie, k, 1, t.NE) ? t.edist(ir, iz, ie, k, j) : 0.0f);
    flush();
    for (int p = 1; p <= NP; ++p)
      for (int k = -NA; k <= NA; ++k)
        for (int ie = 1; ie <= NE; ++ie)
          for (int iz = 1; iz <= NZ; ++iz) v.push_back(have && in(1, iz, ie, k, p, t.NE) ? t.ephdist(iz, ie, k, p, j) : 0.0f);
    flush();
    for (int k = -NA; k <= NA; ++k)
      for (int iv = 1; iv <= NV; ++iv)
        for (int iz = 1; iz <= NZ; ++iz)
          for (int ir = 1; ir <= NR; ++ir) v.push_back(have && in(ir, iz, iv, k, 1, t.NV) ? t.vdist(ir, iz, iv, k, j) : 0.0f);
    flush();
    for (int p = 1; p <= NP; ++p)
      for (int k = -NA; k <= NA; ++k)
        for (int iv = 1; iv <= NV; ++iv)
          for (int iz = 1; iz <= NZ; ++iz) v.push_back(have && in(1, iz, iv, k, p, t.NV) ? t.vphdist(iz, iv, k, p, j) : 0.0f);
    flush();
  }
  close_unit(unit);
}

}  // namespace duvo
