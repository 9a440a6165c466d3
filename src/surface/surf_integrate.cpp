// Integration of the surface densities over one interval: Kutta's third-order
// Runge-Kutta rule with a growing step, non-negative densities, site
// fractions normalised to one, moving surfaces and a convergence stop.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/errors.h"
#include "common/units.h"
#include "surface/surface.h"
#include "surface/surface_internal.h"
#include "worksf.h"

namespace duvo {
namespace {

bool advanced(char t) { return t == 'S' || t == 'P' || t == 'V' || t == 'A'; }

int species_total() { return std::clamp(worksfi1.NSPEC_SF, 0, ISPECDIM_SF); }

// Divides the site fractions (type S) at every point by their sum.
void normalise() {
  Worksfd1& sd = worksfd1;
  const int np = path_point_count(), nspec = species_total();
  for (int p = 1; p <= np; ++p) {
    double sum = 0.0;
    for (int s = 1; s <= nspec; ++s)
      if (species_type(s) == 'S') sum += sd.DENS_SF(p, s);
    sd.SITESUM_SF(p) = sum;
    if (sum > 0.0)
      for (int s = 1; s <= nspec; ++s)
        if (species_type(s) == 'S') sd.DENS_SF(p, s) /= sum;
  }
}

// DENS_SF = max(0, D0 + dt * (a K1 + b K2 + c K3)) for the advanced species.
void stage_update(double dt, double a, double b, double c) {
  Worksfd1& sd = worksfd1;
  const int np = path_point_count(), nspec = species_total();
  for (int s = 1; s <= nspec; ++s) {
    if (!advanced(species_type(s))) continue;
    for (int p = 1; p <= np; ++p) {
      const double k = a * sd.DDENS_SF(p, s, 1) + b * sd.DDENS_SF(p, s, 2) + c * sd.DDENS_SF(p, s, 3);
      sd.DENS_SF(p, s) = std::max(0.0, sd.DENSSTEP_SF(p, s) + dt * k);
    }
  }
  normalise();
}

// The longest step the stage-1 rates allow: 5 % of each density (floored at
// 1e-6) over its rate of change.
double step_limit() {
  const Worksfd1& sd = worksfd1;
  const int np = path_point_count(), nspec = species_total();
  double x = 1.0e30;
  for (int s = 1; s <= nspec; ++s) {
    if (!advanced(species_type(s))) continue;
    for (int p = 1; p <= np; ++p)
      x = std::min(x, 0.05 * std::max(sd.DENS_SF(p, s), 1.0e-6) / (std::fabs(sd.DDENS_SF(p, s, 1)) + 1.0e-4));
  }
  return x;
}

void move_surfaces(double step) {
  Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int nspec = species_total();
  for (int i = 1; i <= std::clamp(sf.ISURFMATS, 0, ISURFMATDIM); ++i) {
    if (sf.IMOVINGSUR(i) == 0) continue;
    if (sd.XMOVE_SF(i) + step < sd.TMOVE_SF(i)) {
      sd.XMOVE_SF(i) += step;
      continue;
    }
    const int n = std::clamp(sf.NMOVPTS_SF(i), 0, IPATHDIM);
    if (n == 0) continue;
    for (int j = n - 1; j >= 1; --j) sd.TSURF_SF(sf.IMOVLIST_SF(j + 1, i), i) = sd.TSURF_SF(sf.IMOVLIST_SF(j, i), i);
    for (int s = 1; s <= nspec; ++s)
      for (int j = n - 1; j >= 1; --j) sd.DENS_SF(sf.IMOVLIST_SF(j + 1, i), s) = sd.DENS_SF(sf.IMOVLIST_SF(j, i), s);
    const int q = sf.IMOVLIST_SF(1, i);
    for (int s = 1; s <= nspec; ++s) {
      sd.DENS_SF(q, s) = 0.0;
      for (int e = 1; e <= std::clamp(sf.NINIT_SF(i), 0, ISPECDIM_SF); ++e)
        if (worksfc1.INITSPEC_SF(i, e) == worksfc1.SPECS_SF(s)) sd.DENS_SF(q, s) = sd.INITVAL_SF(i, e);
    }
    sd.XMOVE_SF(i) = 0.0;
    sd.TSURF_SF(q, i) = 300.0;
  }
}

std::string e13(double v) { return fformat("(1PE13.3)", v); }

void short_interval_warning() {
  const Worksfd1& sd = worksfd1;
  const std::string time = "     time =" + e13(sd.TSUM_SF) + " s is less than TINTERVAL =" + e13(sd.TINTERVAL0);
  if (worksfi1.NMOVSUR_SF == 0) {
    message(Sink::ReportOnly, {"", "****WARNING****", "     In the Surface Kinetics Module, the integration", time,
                               "     due to convergence below " + e13(1.0e-6) + ".", ""});
  } else {
    message(Sink::ReportOnly,
            {"", "****WARNING****", "     In the Surface Kinetics Module, the integration", time,
             "     s from the namelist. This is likely due to the ",
             "     adjustment of time steps for moving surfaces.", "     The code is continuing execution.",
             "     Increasing IMOVING_EXTRA_STEP is recommended.", ""});
  }
}

void debug_dump() {
  const Worksfi1& sf = worksfi1;
  const Worksfd1& sd = worksfd1;
  for (int s = 1; s <= species_total(); ++s) {
    const double v = species_type(s) == 'G' && sf.IPLASMA_SF(s) > 0 ? sd.FLUX_SF(1, sf.IPLASMA_SF(s))
                                                                     : sd.DENS_SF(1, s);
    write_line(kTerminal, fformat("(1X,I3,1X,A10,1X,1P,2E13.3)", s, worksfc1.SPECS_SF(s), v, sd.DDENS_SF(1, s, 1)));
  }
  for (int r = 1; r <= std::clamp(sf.NRXN_SF, 0, ISIFTRDIM_SF); ++r)
    write_line(kTerminal, fformat("(1X,I3,1PE13.3)", r, sd.RXRATE_SF(1, r)));
  if (sf.NRXN_SF >= 2) normal_stop();
}

}  // namespace

void surf_integrate() {
  Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count(), nspec = species_total();
  sd.TSUM_SF = 0.0;
  for (int s = 1; s <= nspec; ++s)
    for (int p = 1; p <= np; ++p) sd.DENS0_SF(p, s) = sd.DENS_SF(p, s);
  if (sf.IMSPEC_SF != 0)
    for (int s = 1; s <= nspec; ++s)
      if (sf.IMREACT_SF(s) > 0) sd.PROB_SF(sf.IMREACT_SF(s)) = 0.0;

  const int nsteps = sf.ISTEP + sf.IMOVING_EXTRA_STEP;
  const double DT = sd.DT_SF;
  int steps = 0, checks = 0;
  while (nsteps > 0) {
    for (int s = 1; s <= nspec; ++s)
      for (int p = 1; p <= np; ++p) sd.DENSSTEP_SF(p, s) = sd.DENS_SF(p, s);
    surf_rates(1);
    const double T = sd.TSUM_SF;
    double step = std::min({std::max(step_limit(), DT), 50.0 * DT, T + DT, sd.TINTERVAL0 - T + 1.0e-4 * DT});
    if (sf.NMOVSUR_SF > 0)
      for (int i = 1; i <= std::clamp(sf.ISURFMATS, 0, ISURFMATDIM); ++i)
        if (sf.IMOVINGSUR(i) != 0)
          step = std::min(step, (sd.TMOVE_SF(i) - sd.XMOVE_SF(i)) * static_cast<double>(1.00001f));
    stage_update(0.5 * step, 1.0, 0.0, 0.0);
    surf_rates(2);
    stage_update(step, -1.0, 2.0, 0.0);
    surf_rates(3);
    stage_update(step / 6.0, 1.0, 4.0, 1.0);
    sd.TSUM_SF += step;
    if (sf.NMOVSUR_SF > 0) move_surfaces(step);
    if (sd.TSUM_SF >= sd.TINTERVAL0) break;
    ++steps;
    if (++checks == 10) {
      checks = 0;
      if (steps > sf.ISTEP / 10) {
        double chg = 0.0;
        for (int s = 1; s <= nspec; ++s) {
          const char t = species_type(s);
          if (t == 'G' || t == 'F' || t == 'E' || t == 'H') continue;
          for (int p = 1; p <= np; ++p) {
            const double a = sd.DENS0_SF(p, s), b = sd.DENS_SF(p, s);
            chg = std::max(chg, std::fabs(a - b) / (0.5 * (a + b) + 1.0e-6));
            sd.DENS0_SF(p, s) = b;
          }
        }
        if (chg <= 1.0e-6 && sf.NMOVSUR_SF == 0) break;
      }
    }
    if (steps >= nsteps) break;
  }
  if (sd.TSUM_SF < sd.TINTERVAL0) short_interval_warning();
  if (sf.IDEBUG_SF == 2) debug_dump();
}

}  // namespace duvo
