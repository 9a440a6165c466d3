// The surface kinetics step of an outer iteration: sheath energies at the
// path points, point-dependent probabilities, the integration of the surface
// densities, etch and deposition rates, and the sticking coefficients and
// return fractions handed back to the plasma's wall tables.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "services/electron_species.h"
#include "services/mesh_lookup.h"
#include "services/vsheathsub.h"
#include "surface/surface.h"
#include "surface/surface_internal.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi5.h"
#include "workkin.h"
#include "worksf.h"

namespace duvo {
namespace {

constexpr double kTiny = 1.0e-20;
constexpr int kColumns = IMATERIALDIM + 1;  // the mesh materials and the column of an unmatched code

// Sticking coefficients and return fractions by species and material, with
// one column past the mesh materials for a surface material the mesh lacks.
struct WallWork {
  std::vector<double> stick = std::vector<double>(static_cast<std::size_t>(ISPECDIM * kColumns), 0.0);
  std::vector<double> ret = std::vector<double>(static_cast<std::size_t>(ISPECDIM * kColumns * IRETMAXDIM), 0.0);
  double& S(int n, int m) { return stick[static_cast<std::size_t>((m - 1) * ISPECDIM + n - 1)]; }
  double& R(int n, int m, int k) {
    return ret[static_cast<std::size_t>(((k - 1) * kColumns + m - 1) * ISPECDIM + n - 1)];
  }
};

int returns_of(int n, int m) { return m <= IMATERIALDIM ? std::clamp(workjexi5.NRETURN(n, m), 0, IRETMAXDIM) : 0; }

// The electron flux onto each path point, from the electron face flux on the
// wall side of its cell.
void electron_flux() {
  const int e = electron_species();
  if (e < 1 || e > species_count()) return;
  const auto& fr = workcfdiag.EFLUXR;
  const auto& fz = workcfdiag.EFLUXZ;
  for (int p = 1; p <= path_point_count(); ++p) {
    const PathFace f = path_face(p);
    const float flux = f.axis == 1 ? fr(f.fi, f.fj) : f.axis == 2 ? fz(f.fi, f.fj) : 0.0f;
    worksfd1.FLUX_SF(p, e) = static_cast<double>(std::fabs(flux));
  }
}

void debug_fluxes() {
  const int nspec = species_count();
  for (int i = 1; i <= nspec; ++i) {
    if (workjexi1.ICHARGE(i) <= 0) continue;
    write_line(kTerminal, " " + std::string(workjexc1.SPNAME(i).view()));
    write_line(kTerminal, fformat("(3X,1P,3E11.3)", worksfd1.FLUX_SF(1, i), worksfd1.FLUX_SF(2, i),
                                  worksfd1.FLUX_SF(3, i)));
  }
}

void sheath_energies() {
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int nspec = species_count();
  std::span<double> eion(&sd.EION_SF(1), static_cast<std::size_t>(ISPECDIM));
  for (int p = 1; p <= path_point_count(); ++p) {
    // The walk starts at the face's wall vertex; the results belong to the
    // point's cell.
    const int i = sf.IPATH_R(p), j = sf.IPATH_Z(p);
    const PathFace f = path_face(p);
    vsheathsub(f.wi, f.wj, sf.IDIREC(p), sd.VSHEATH_SF(i, j), sd.SHTHICK_SF(i, j), eion);
    for (int n = 1; n <= nspec; ++n) sd.EIONCELL_SF(i, j, n) = sd.EION_SF(n);
  }
}

// The gas reactant of reaction r that the sticking counts: the last reactant
// of type G; 0 for the jump-frequency reactions and reactions without one.
int counted_gas(int r) {
  const Worksfi1& sf = worksfi1;
  if (sf.ISPECIAL_SF(r) == 201) return 0;
  int g = 0;
  for (int q = 1; q <= std::min(sf.NLEFT_SF(r), 5); ++q)
    if (species_type(sf.IRXSPEC_SF(q, r)) == 'G') g = sf.IRXSPEC_SF(q, r);
  return g;
}

// Sticking coefficient and return fractions of plasma species n on the
// surface material i (mesh column m) from the integrated reaction rates.
void stick_and_return(WallWork& w, int i, int m, int n) {
  const Worksfi1& sf = worksfi1;
  const Worksfd1& sd = worksfd1;
  const int nrxn = std::clamp(sf.NRXN_SF, 0, ISIFTRDIM_SF);
  std::vector<int> sampled;
  for (int p = 1; p <= path_point_count(); ++p)
    if (workjexi3.IMESHM(sf.IPATH_R(p), sf.IPATH_Z(p)) == sf.IMATSF(i) &&
        sd.FLUX_SF(p, n) >= static_cast<double>(1.0e-8f))
      sampled.push_back(p);
  const double N = static_cast<double>(sampled.size());

  double stick = 0.0;
  for (int p : sampled)
    for (int r = 1; r <= nrxn; ++r) {
      const int g = counted_gas(r);
      if (g == 0 || sf.IPLASMA_SF(g) != n) continue;
      bool gives_back = false;
      for (int q = 6; q <= std::min(sf.NRIGHT_SF(r), 10); ++q)
        if (sf.IRXSPEC_SF(q, r) > 0 && sf.IPLASMA_SF(sf.IRXSPEC_SF(q, r)) == n) gives_back = true;
      if (!gives_back) stick += sd.RXRATE_SF(p, r) / (sd.FLUX_SF(p, n) + kTiny);
    }
  w.S(n, m) = N > 0 ? std::min(stick / N, 1.0) : 0.0;

  for (int k = 1; k <= returns_of(n, m); ++k) {
    const SpeciesName& back = workjexc4.CRETURN(n, m, k);
    if (back == workjexc1.SPNAME(n)) continue;
    double sum = 0.0;
    for (int p : sampled)
      for (int r = 1; r <= nrxn; ++r) {
        const int g = counted_gas(r);
        if (g == 0 || sf.IPLASMA_SF(g) != n || sf.NRIGHT_SF(r) < 6) continue;
        for (int q = 6; q <= std::min(sf.NRIGHT_SF(r), 10); ++q)
          if (sf.IRXSPEC_SF(q, r) > 0 && worksfc1.SPECS_SF(sf.IRXSPEC_SF(q, r)) == back)
            sum += sd.RXRATE_SF(p, r) / (sd.FLUX_SF(p, n) + kTiny);
      }
    w.R(n, m, k) = N > 0 ? sum / N : 0.0;
  }
}

std::string code_of(int m) {
  return m <= std::clamp(workjexi3.IMATS, 0, IMATERIALDIM) ? std::string(workjexc3.CMATSA(m).view()) : " ";
}

// The returning species k of n on mesh column m; blank beyond its list
// (a species without returns shows an empty name).
std::string returned(int n, int m, int k) {
  return k <= returns_of(n, m) ? std::string(workjexc4.CRETURN(n, m, k).view()) : std::string(10, ' ');
}

// The block of surface material i (mesh column m) of the results table.
std::vector<std::string> results_block(WallWork& w, int i, int m, const std::vector<int>& species) {
  std::vector<std::string> lines;
  lines.push_back(fformat("(7X,'Surface No.-',I3,4X,'Material: ','\"',A1,'\"')", i, code_of(m)));
  lines.push_back("   Species      Sticking Coef.      Returning Species      Returning Fraction");
  for (int n : species) {
    lines.push_back(fformat("(5X,A10,3X,1PE10.3,11X,A10,11X,1PE10.3)", workjexc1.SPNAME(n), w.S(n, m),
                            returned(n, m, 1), w.R(n, m, 1)));
    for (int k = 2; k <= returns_of(n, m); ++k)
      lines.push_back(fformat("(39X,A10,11X,1PE10.3)", returned(n, m, k), w.R(n, m, k)));
  }
  lines.push_back("     ");
  lines.push_back("");
  return lines;
}

}  // namespace

void rerate_sf(const WallReturnTables& wall) {
  trace_call("rerate_sf");
  Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const Workjexi2& i2 = workjexi2;
  int unit = kReportUnit;
  surf_find_species(unit);

  const int nspec = species_count();
  const int imats = std::clamp(workjexi3.IMATS, 0, IMATERIALDIM);
  WallWork w;
  for (int m = 1; m <= imats; ++m)
    for (int n = 1; n <= nspec; ++n) {
      w.S(n, m) = static_cast<double>(wall.STICK(n, m));
      for (int k = 1; k <= returns_of(n, m); ++k) w.R(n, m, k) = static_cast<double>(wall.FRACRET(n, m, k));
    }

  electron_flux();
  if (sf.IDEBUG_SF == 1) debug_fluxes();
  sheath_energies();
  if (sf.IENERGY_SF == 1) {
    if (worksfi1.IHITSAMPLE_SF == 1) surfprobsum();
    surf_energy_rates();
  }
  if (i2.ITER == i2.ISURFACE && (sf.IRESTART_SF == 2 || sf.IRESTART_SF == 3 || sf.IRESTART_SF == 4))
    surf_restart(2);
  sd.DT_SF = sd.TINTERVAL0 / static_cast<double>(sf.ISTEP);
  surf_integrate();
  surf_etch_dep_rates();

  message(Sink::ReportOnly, {"", "     RESULTS OF SURFACE KINETICS MODULE:", ""});
  std::vector<int> species;
  for (int n = 1; n <= nspec; ++n)
    if (sf.ISFSPEC_PL(n) != 0) species.push_back(n);
  for (int i = 1; i <= std::clamp(sf.ISURFMATS, 0, ISURFMATDIM); ++i) {
    int m = imats + 1;
    for (int k = imats; k >= 1; --k)
      if (workjexc3.CMATSA(k) == worksfc2.CSURFMAT(i)) m = k;
    for (int n : species) stick_and_return(w, i, m, n);
    message(Sink::ReportOnly, results_block(w, i, m, species));
  }

  for (int m = 1; m <= imats; ++m)
    for (int n = 1; n <= nspec; ++n) {
      const bool sputtered = i2.ISPUTTER != 0 && workkini1.ISPUTSPECFLAG(n) == 1;
      for (int k = 1; k <= returns_of(n, m); ++k) {
        if (sputtered) w.R(n, m, k) = 0.0;
        wall.FRACRET(n, m, k) = static_cast<float>(w.R(n, m, k));
      }
      wall.STICK(n, m) = static_cast<float>(w.S(n, m));
    }

  if (i2.ITER == i2.ITERATIONS - 1 && (sf.IRESTART_SF == 1 || sf.IRESTART_SF == 3)) surf_restart(1);
}

}  // namespace duvo
