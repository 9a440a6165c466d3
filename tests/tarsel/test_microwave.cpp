// The microwave field solver: the waveguide cut-off and the time step, the
// TE01 mode of an empty circular guide (Bessel profile and axial wave number),
// the energy of a closed source-free cavity, the plasma conductivity with and
// without a static field, and the power normalisation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "common/errors.h"
#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/microwave_state.h"
#include "tarsel/tarsel.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workservices.h"
#include "worktarsel.h"

namespace duvo::test {
namespace {

constexpr double kC = 2.99792458e10;  // cm/s

RfChamber chamber(int cols, int rows, float d = 0.5f) {
  RfChamber c;
  c.rows = plasma_map(cols, rows);
  c.dr = c.dz = d;
  return c;
}

void microwave_options(float freq = 2.45e9f) {
  workjexi2.IMICW = 1;
  workjexi2.ITARSEL = 0;
  workjexi2.ICOILP = 1;
  workjexi2.NMODE = 1;
  workjexr4.FREQMW = freq;
  workjexr4.PERCENTC = 0.3f;
  workjexr5.PWRNORM(1) = 100.0f;
  worktarselr3.DEPFAC(1) = 1.0f;
}

// Cut-off of the TE01 mode, 3.831 c / (2 pi a), and the step rule.
TEST(Microwave, CutOffAndTimeStep) {
  struct Case {
    float awg, dr;
    bool runs;
    float fc;
  };
  for (const Case& c : {Case{3.0f, 0.5f, false, 6.10e9f}, Case{10.5f, 0.5f, true, 1.74e9f},
                        Case{0.5f, 0.5f, false, 3.66e10f}}) {
    ReportCapture report;
    set_chamber(chamber(4, 4, c.dr));
    microwave_options();
    workjexr4.HEIGHT = 13.5f;
    const double fc = 3.831 * 3.0e10 / (2.0 * 3.14159265 * c.awg);
    EXPECT_NEAR(fc, c.fc, 0.005 * c.fc);
    if (c.runs) {
      const MicrowaveConstants k = microwave_constants(c.awg);
      EXPECT_NEAR(k.FCWG, fc, 1.0e-5 * fc);
      EXPECT_EQ(k.NPP, 100);
      EXPECT_EQ(k.NPERMAX, 133);  // light crosses 120 heights of 13.5 cm
      EXPECT_NEAR(k.PHIWG, 0.128, 0.0005);
      const double kz = std::sqrt(std::pow(2.0 * 3.14159265 * 2.45e9, 2) * 1.1151e-21 - std::pow(3.831 / c.awg, 2));
      EXPECT_NEAR(k.KZ, kz, 1.0e-5 * kz);
    } else {
      EXPECT_THROW(microwave_constants(c.awg), RunStop);
      bool msg = false;
      for (const auto& l : report.lines()) msg = msg || l.find("INPUT MICROWAVE FREQUENCY IS LESS THAN CRITICAL") != std::string::npos;
      EXPECT_TRUE(msg);
    }
  }
  // Steps per period: the Courant step c dt = PERCENTC min(DR, DZ) once it is
  // shorter than T / 100.
  for (const auto& [dr, npp] : std::vector<std::pair<float, int>>{{0.5f, 100}, {0.25f, 164}, {0.1f, 409}}) {
    set_chamber(chamber(4, 4, dr));
    microwave_options();
    const MicrowaveConstants k = microwave_constants(10.5f);
    EXPECT_EQ(k.NPP, npp) << dr;
    EXPECT_LE(3.0e10 * k.dt * std::sqrt(2.0) / dr, 1.0);
  }
  // A Courant fraction beyond the stability bound is refused.
  ReportCapture report;
  set_chamber(chamber(4, 4, 0.1f));
  microwave_options();
  workjexr4.PERCENTC = 0.9f;
  EXPECT_THROW(microwave_constants(10.5f), RunStop);
  bool msg = false;
  for (const auto& l : report.lines()) msg = msg || l.find("PERCENTC") != std::string::npos;
  EXPECT_TRUE(msg);
}

// The mode profile's series are those of -J1/2 and J0: with the five terms
// of the TE01 mode within 2.5 % of the peak over the guide (x up to its
// cut-off root, where the truncation is largest), and to 1e-6 with 17 terms.
TEST(Microwave, ModeSeriesAreBesselFunctions) {
  for (double x : {0.0, 0.5, 1.841, 3.0, 3.831}) {
    EXPECT_NEAR(smode1(x, 5), -0.5 * std::cyl_bessel_j(1.0, x), 0.025 * 0.29) << x;
    EXPECT_NEAR(smode0(x, 5), std::cyl_bessel_j(0.0, x), 0.01) << x;
    EXPECT_NEAR(smode1(x, 17), -0.5 * std::cyl_bessel_j(1.0, x), 1.0e-6) << x;
    EXPECT_NEAR(smode0(x, 17), std::cyl_bessel_j(0.0, x), 1.0e-6) << x;
  }
}

// An empty guide of 10 cm radius (metal wall at r = 10 cm), fed at the
// bottom, absorbed at the top: the TE01 mode, E_theta ~ J1(3.831 r / r_w),
// travelling with k_z = sqrt(k^2 - (3.831 / r_w)^2).
TEST(Microwave, EmptyGuideCarriesTheTe01Mode) {
  const int cols = 21, rows = 61;  // 0.5 cm cells, r = 0..10 cm, z = 0..30 cm
  RfChamber c = chamber(cols, rows);
  for (int j = 1; j <= rows; ++j) {
    std::string& row = c.rows[static_cast<std::size_t>(rows - j)];
    row[cols - 1] = 'M';
    if (j <= 2) row.replace(0, cols - 1, std::string(cols - 1, 'S'));
    if (j == rows) row.replace(0, cols - 1, std::string(cols - 1, 'T'));
  }
  ReportCapture report;
  set_chamber(c);
  microwave_options();
  workjexr4.XNEINIT = 0.0f;  // no plasma: an empty guide
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexi2.IMWSOURCE = 1;
  workjexc3.CMWSOURCE(1) = "S";
  workjexc3.CMWTABSORB(1) = "T";
  microwave();
  const auto& E = microwave_work.FTETHA;
  const double rw = 10.0, kc = 3.831 / rw;
  const double k0 = 2.0 * 3.14159265 * 2.45e9 / 3.0e10;
  const double kz = std::sqrt(k0 * k0 - kc * kc);
  EXPECT_NEAR(kz, 0.341, 0.001);
  // k_z from the three-point relation E(z+h) + E(z-h) = 2 cos(k_z h) E(z),
  // which holds for any mix of the two travelling directions.
  double sum = 0.0;
  int n = 0;
  for (int j = 25; j <= 45; ++j) {
    const std::complex<double> ratio = (E(8, j + 1) + E(8, j - 1)) / (2.0 * E(8, j));
    sum += std::acos(std::clamp(ratio.real(), -1.0, 1.0)) / 0.5;
    ++n;
  }
  EXPECT_NEAR(sum / n, kz, 0.02 * kz);
  // Radial profile at mid height.
  for (int j : {30, 40}) {
    double peak = 0.0;
    for (int i = 1; i <= cols; ++i) peak = std::max(peak, std::abs(E(i, j)));
    for (int i = 1; i <= cols; ++i) {
      const double r = 0.5 * (i - 1);
      const double expect = std::abs(std::cyl_bessel_j(1.0, 3.831 * r / rw)) / 0.58187;
      EXPECT_NEAR(std::abs(E(i, j)) / peak, expect, 0.02) << "i " << i << " j " << j;
    }
  }
  // Nothing absorbs: the amplitudes stay unscaled, no power, one warning.
  EXPECT_EQ(worktarselr2.POWCELL(8, 30, 1), 0.0f);
  EXPECT_GT(worktarselr1.ETHAMP(8, 30, 1), 0.0f);
  int warnings = 0;
  for (const auto& l : report.lines()) warnings += l.find("deposits no power") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// A closed cavity on 0.1 cm cells, started in its TE011 mode, keeps the
// field energy of the leapfrog scheme over 100 drive periods.
TEST(Microwave, ClosedCavityKeepsItsEnergy) {
  const int cols = 40, rows = 40;
  set_chamber(chamber(cols, rows, 0.1f));
  microwave_options();
  workjexi2.ITER = 2;  // no source fill
  MicrowaveWork& w = microwave_work;
  MicrowaveSaved& s = microwave_saved;
  zeroglobal_microwave();
  s = MicrowaveSaved{};
  const float csq = 1.0f / 1.1151e-21f / 10000.0f;
  const double R = 3.9, H = 3.9;
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= cols; ++i) {
      w.IMWMESH(i, j) = w.IMWBR(i, j) = 1;
      w.CSQMW(i, j) = csq;
      const double r = 0.1 * (i - 1), z = 0.1 * (j - 1);
      s.ETHETAA(i, j) = std::cyl_bessel_j(1.0, 3.8317 * r / R) * std::sin(3.14159265 * z / H);
    }
  MicrowaveConstants k = microwave_constants(10.5f);
  ASSERT_EQ(k.NPP, 409);
  microwave_step_coefficients(k.dt);
  // The energy the leapfrog scheme conserves: sum r E^2 + c^2 1e-8 (sum r Br
  // Br' + sum (r + dr/2) Bz Bz') with B at the half steps either side of E.
  const auto energy = [&](const RfCellArray<double>& br0, const RfCellArray<double>& bz0) {
    double e = 0.0, b = 0.0;
    for (int j = 1; j <= rows; ++j)
      for (int i = 1; i <= cols; ++i) {
        const double r = 0.1 * (i - 1);
        e += r * s.ETHETAA(i, j) * s.ETHETAA(i, j);
        b += r * br0(i, j) * s.BRA(i, j) + (r + 0.05) * bz0(i, j) * s.BZA(i, j);
      }
    return e + csq * 1.0e-4 * b;
  };
  const auto one_step = [&]() {
    static RfCellArray<double> br0, bz0;
    br0 = s.BRA;
    bz0 = s.BZA;
    MicrowaveConstants one = k;
    one.NPP = 1;
    one.NPERMAX = 0;
    microwave_integrate(one);
    return energy(br0, bz0);
  };
  const double u0 = one_step();
  MicrowaveConstants run = k;
  run.NPERMAX = 0;
  run.NPP = 100 * k.NPP;
  microwave_integrate(run);
  const double u1 = one_step();
  EXPECT_GT(u0, 0.0);
  EXPECT_NEAR(u1 / u0, 1.0, 0.01);
  // The field is still the cavity mode, not a grown instability.
  double peak = 0.0;
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= cols; ++i) peak = std::max(peak, std::abs(s.ETHETAA(i, j)));
  EXPECT_LT(peak, 1.0);
}

// A guide of 15 cm radius (metal wall M at r = 15 cm, 0.5 cm cells) fed with
// the TE01 mode from the bottom (rows 1-2), a uniform plasma of density
// X n_c (n_c = eps0 m w^2 / e^2) and collision frequency nu between heights
// z0 and z1, vacuum elsewhere and a top absorber T when `absorber`. Returns
// the wave number k_z (complex: real part the oscillation, imaginary part
// the decay) that the Fourier amplitude of E_theta has in the plasma at
// mid-radius, from E(z + h) + E(z - h) = 2 cos(k_z h) E(z), which holds for
// any mix of the two directions in a uniform medium; averaged over rows
// jlo..jhi.
std::complex<double> guide_wave_number(double X, double nu, float z0, float z1, bool absorber, int jlo, int jhi) {
  const int cols = 31, rows = 32;
  RfChamber c = chamber(cols, rows);
  for (int j = 1; j <= rows; ++j) {
    std::string& row = c.rows[static_cast<std::size_t>(rows - j)];
    row[cols - 1] = 'M';
    if (j <= 2) row.replace(0, cols - 1, std::string(cols - 1, 'S'));
    if (j == rows) row.replace(0, cols - 1, std::string(cols - 1, absorber ? 'T' : 'M'));
  }
  set_chamber(c);
  microwave_options();
  // The plasma zone's height: the slab lies below it, and the integration
  // runs the time light needs to cross 120 of it (118 periods).
  workjexr4.HEIGHT = 12.0f;
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexi2.IMWSOURCE = 1;
  workjexc3.CMWSOURCE(1) = "S";
  if (absorber) workjexc3.CMWTABSORB(1) = "T";
  workjexi2.ITER = 2;  // the plasma of the electron modules, no first-iteration profile
  workjexi2.ITENSOR = 0;
  workservicesi1.IESPEC = 1;
  const double w = 2.0 * 3.141592653589793 * 2.45e9;
  const double nc = 8.85e-14 * 9.11e-31 * w * w / (1.6e-19 * 1.6e-19) / 1.0e4;  // cm^-3
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= cols; ++i) {
      const float z = workjexr2.ZNODE(j);
      const bool slab = workjexi3.IMESH(i, j) == 0 && z >= z0 && z <= z1;
      workjexr1.DENS(i, j, 1) = slab ? static_cast<float>(X * nc) : 0.0f;
      worktarselr1.COLFREQ(i, j) = static_cast<float>(nu);
      // The in-phase conductivity the electron modules hand over at the
      // wave's frequency, n e^2 nu / (m (w^2 + nu^2)) in S/cm.
      worktarselr1.SIGMAP(i, j) = static_cast<float>(2.810099e-4 * workjexr1.DENS(i, j, 1) * nu / (w * w + nu * nu));
    }
  microwave();
  const auto& E = microwave_work.FTETHA;
  std::complex<double> sum = 0.0;
  for (int j = jlo; j <= jhi; ++j) sum += std::acos((E(15, j + 1) + E(15, j - 1)) / (2.0 * E(15, j))) / 0.5;
  return sum / static_cast<double>(jhi - jlo + 1);
}

// The cold plasma in the guide: k_z^2 = k0^2 eps - kc^2 with the plasma's
// permittivity eps = 1 - X / (1 - i nu / w) (the e^(i w t) convention) and
// the TE01 cut-off kc = 3.831 / 15 cm.
std::complex<double> cold_plasma_kz(double X, double nu) {
  const double w = 2.0 * 3.141592653589793 * 2.45e9, k0 = w / kC, kc = 3.831 / 15.0;
  const std::complex<double> eps = 1.0 - X / std::complex<double>(1.0, -nu / w);
  std::complex<double> kz = std::sqrt(k0 * k0 * eps - kc * kc);
  return kz.imag() > 0.0 ? -kz : kz;  // the root that decays upward, e^(-i kz z)
}

// Above the critical density (X = 5) a plasma 6 cm thick from z = 6 cm
// reflects the wave: its field decays over the evanescent depth
// c / sqrt(w_p^2 - w^2) = 0.97 cm of a plane wave (1.0 cm with the guide's
// cut-off); below it (X = 0.4, a slab from z = 4 to 12 cm, vacuum and an
// absorber above) the wave goes through with the guide wavelength
// 2 pi / sqrt(k0^2 (1 - X) - kc^2), which tends to the plane wave's
// lambda0 / sqrt(1 - w_p^2 / w^2) as the guide widens. The plasma's
// collisions (nu = 0.1 w above, 0.01 w below) damp the transient.
TEST(Microwave, PlasmaSlabCutsOffTheWaveAboveTheCriticalDensity) {
  const double w = 2.0 * 3.141592653589793 * 2.45e9;
  {
    SCOPED_TRACE("X = 5");
    const double X = 5.0, nu = 0.1 * w;
    const std::complex<double> kz = guide_wave_number(X, nu, 6.0f, 12.0f, false, 15, 17);
    const double depth = -1.0 / kz.imag();
    const double plane = kC / std::sqrt(X * w * w - w * w);
    EXPECT_NEAR(plane, 0.97, 0.01);
    EXPECT_NEAR(depth, plane, 0.1 * plane);
    EXPECT_NEAR(depth, -1.0 / cold_plasma_kz(X, nu).imag(), 0.03 * depth);
  }
  {
    SCOPED_TRACE("X = 0.4");
    const double X = 0.4, nu = 0.01 * w;
    const std::complex<double> kz = guide_wave_number(X, nu, 4.0f, 12.0f, true, 12, 22);
    const double lambda = 2.0 * 3.141592653589793 / std::abs(kz.real());
    const double kc = 3.831 / 15.0, k0 = w / kC;
    const double guide = 2.0 * 3.141592653589793 / std::sqrt(k0 * k0 * (1.0 - X) - kc * kc);
    EXPECT_NEAR(lambda, guide, 0.05 * guide);
    // Without the plasma the guide's wavelength is 2 pi / sqrt(k0^2 - kc^2)
    // = 14.1 cm: the plasma stretches it by half.
    EXPECT_GT(lambda, 1.2 * 2.0 * 3.141592653589793 / std::sqrt(k0 * k0 - kc * kc));
  }
  {
    // Far above it (X = 4e4, w_p dt = 12.6 at the step T / 100) and without
    // collisions the integration stays bounded: the current and the field
    // are advanced together implicitly, so no bound on the step comes from
    // the plasma frequency. The evanescent depth, 0.01 cm, is far below the
    // cell: the field falls a hundredfold within the plasma's first cell.
    SCOPED_TRACE("X = 4e4");
    guide_wave_number(4.0e4, 0.0, 6.0f, 12.0f, false, 15, 17);
    const auto& E = microwave_work.FTETHA;
    double peak = 0.0;
    for (int j = 1; j <= 32; ++j)
      for (int i = 1; i <= 31; ++i) {
        ASSERT_TRUE(std::isfinite(std::abs(E(i, j)))) << i << " " << j;
        peak = std::max(peak, std::abs(E(i, j)));
      }
    int j0 = 1;
    while (workjexr2.ZNODE(j0) < 6.0f) ++j0;
    EXPECT_LT(std::abs(E(15, j0 + 1)), 0.01 * std::abs(E(15, j0 - 1)));
    EXPECT_LT(peak, 10.0 * std::abs(E(15, 1)));  // no growth beyond the standing wave of the source
  }
}

// Cells of a uniform plasma for the conductivity stage.
void uniform_plasma(float ne, float nu) {
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      workjexr1.DENS(i, j, 1) = ne;
      worktarselr1.COLFREQ(i, j) = nu;
      microwave_work.IMWMESH(i, j) = 1;
    }
  workservicesi1.IESPEC = 1;
  workjexi2.ITER = 2;
  workjexi2.ITENSOR = 1;
}

TEST(Microwave, ColdPlasmaConductivity) {
  set_chamber(chamber(9, 9));
  microwave_options();
  zeroglobal_microwave();
  const float ne = 1.0e11f, nu = 5.0e8f;
  uniform_plasma(ne, nu);
  const double w = 2.0 * 3.141592653589793 * 2.45e9;
  microwave_conductivity(w, 1.0e8);
  // Without a field: n e^2 nu / (m (w^2 + nu^2)), S/cm.
  const double e = 1.602e-19, me = 9.109e-31;
  const double sigma = ne * 1.0e6 * e * e * nu / (me * (w * w + double(nu) * nu)) / 100.0;
  EXPECT_NEAR(microwave_work.SIGMW(5, 5), sigma, 0.005 * sigma);
  EXPECT_EQ(microwave_work.WPSQ(5, 5), 0.0);  // the magnetised form stays resistive
  // Unmagnetised (ITENSOR = 0): the same in-phase conductivity, from the
  // density, and the electrons' eps0 w_p^2 = n e^2 / m for their current.
  zeroglobal_microwave();
  uniform_plasma(ne, nu);
  workjexi2.ITENSOR = 0;
  microwave_conductivity(w, 1.0e8);
  EXPECT_NEAR(microwave_work.SIGMW(5, 5), sigma, 0.005 * sigma);
  EXPECT_NEAR(microwave_work.WPSQ(5, 5), ne * 1.0e6 * e * e / me / 100.0, 0.005 * ne * 1.0e6 * e * e / me / 100.0);
  EXPECT_EQ(microwave_work.NUMW(5, 5), static_cast<double>(nu));
  workjexi2.ITENSOR = 1;

  // Zero collision frequency on the resonance, and Doppler averaging without
  // a temperature: finite values.
  zeroglobal_microwave();
  uniform_plasma(ne, 0.0f);
  const double per_gauss = 1.756311552e11 / 10000.0;
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 9; ++i) microwave_work.OMGCE(i, j) = per_gauss * (j <= 4 ? 800.0 : 900.0);
  workjexi2.IDOPPLER = 1;
  workjexr5.BNORM = 875.0f;
  microwave_conductivity(w, 1.0e8);
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 9; ++i) EXPECT_TRUE(std::isfinite(microwave_work.SIGMW(i, j))) << i << " " << j;
}

// The average across the resonance surface: a cell above the resonance
// field with weaker field below and to its right takes the mean of its own
// conductivity, the collisional one and those two neighbours'.
TEST(Microwave, ResonanceAverage) {
  set_chamber(chamber(5, 5));
  microwave_options();
  zeroglobal_microwave();
  const float ne = 1.0e10f, nu = 1.0e8f;
  uniform_plasma(ne, nu);
  workjexr5.BNORM = 875.0f;
  const double per_gauss = 1.756311552e11 / 10000.0, w = 2.0 * 3.141592653589793 * 2.45e9;
  MicrowaveWork& mw = microwave_work;
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) mw.OMGCE(i, j) = per_gauss * 860.0;
  mw.OMGCE(3, 3) = per_gauss * 900.0;
  mw.OMGCE(3, 2) = per_gauss * 850.0;
  mw.OMGCE(4, 3) = per_gauss * 850.0;
  microwave_conductivity(w, 1.0e8);
  // Cold magnetised plasma, right- and left-hand parts: n e^2 nu / (2 m) *
  // (1/((w - wc)^2 + nu^2) + 1/((w + wc)^2 + nu^2)), S/cm.
  const auto sigma = [&](double gauss) {
    const double wc = per_gauss * gauss, A = ne * 1.0e6 * 1.6e-19 * 1.6e-19 * nu / (2.0 * 9.11e-31) / 100.0;
    return A * (1.0 / ((w - wc) * (w - wc) + double(nu) * nu) + 1.0 / ((w + wc) * (w + wc) + double(nu) * nu));
  };
  const double dc = ne * 1.0e6 * 1.6e-19 * 1.6e-19 / (9.11e-31 * nu) / 100.0;
  const double centre = (sigma(900.0) + dc + sigma(850.0) + sigma(850.0)) / 3.0;
  EXPECT_NEAR(mw.SIGMW(3, 3), centre, 1.0e-3 * centre);
  // The cell below: weaker, stronger field above it: two terms.
  EXPECT_NEAR(mw.SIGMW(3, 2), (sigma(850.0) + dc + sigma(900.0)) / 2.0, 1.0e-3 * dc);
  // Far from the crossing nothing changes; the window's edge gets 0.
  EXPECT_NEAR(mw.SIGMW(2, 4), sigma(860.0), 1.0e-3 * sigma(860.0));
  EXPECT_EQ(mw.SIGMW(1, 3), 0.0);
  EXPECT_EQ(mw.SIGMW(3, 5), 0.0);
}

// A guide of 10 cm radius fed from below into an underdense plasma
// (1e10 cm^-3, nu = 1e7 /s) in a static field falling through the electron
// cyclotron resonance (875 G at 2.45 GHz) at z = 9.5 cm: the magnetised
// conductivity peaks there, and so does the deposited power.
TEST(Microwave, PowerPeaksAtTheCyclotronResonance) {
  const int cols = 21, rows = 41, jres = 20;
  RfChamber c = chamber(cols, rows);
  for (int j = 1; j <= rows; ++j) {
    std::string& row = c.rows[static_cast<std::size_t>(rows - j)];
    row[cols - 1] = 'M';
    if (j <= 2) row.replace(0, cols - 1, std::string(cols - 1, 'S'));
  }
  set_chamber(c);
  microwave_options();
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexi2.IMWSOURCE = 1;
  workjexc3.CMWSOURCE(1) = "S";
  workjexi2.ITENSOR = 1;
  workjexr5.BNORM = 875.0f;
  workservicesi1.IESPEC = 1;
  workjexi2.ITER = 2;
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= cols; ++i) {
      worktarselr1.BZS(i, j) = 875.0f + 20.0f * static_cast<float>(jres - j);
      workjexr1.DENS(i, j, 1) = workjexi3.IMESH(i, j) == 0 ? 1.0e10f : 0.0f;
      worktarselr1.COLFREQ(i, j) = 1.0e7f;
    }
  microwave();
  int peak = 0;
  double best = -1.0;
  for (int j = 3; j <= rows; ++j) {
    double p = 0.0;
    for (int i = 1; i <= cols; ++i) p += worktarselr2.POWCELL(i, j, 1) * workjexr2.VOLC(i, j);
    if (p > best) {
      best = p;
      peak = j;
    }
  }
  EXPECT_LE(std::abs(peak - jres), 2) << "power peaks in row " << peak;
  double total = 0.0;
  for (int j = 1; j <= rows; ++j)
    for (int i = 1; i <= cols; ++i) total += worktarselr2.POWCELL(i, j, 1) * workjexr2.VOLC(i, j);
  EXPECT_NEAR(total, 100.0, 1.0e-3 * 100.0);
}

// Two sets with 100 W and 400 W: the same shape, the field twice, the power
// four times; the deposited power is the request.
TEST(Microwave, PowerNormalisationPerSet) {
  set_chamber(chamber(8, 8));
  microwave_options();
  workjexi2.ICOILP = 2;
  workjexr5.PWRNORM(1) = 100.0f;
  workjexr5.PWRNORM(2) = 400.0f;
  worktarselr3.DEPFAC(2) = 1.0f;
  zeroglobal_microwave();
  MicrowaveWork& w = microwave_work;
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i) {
      w.IMWMESH(i, j) = i == 8 ? 0 : 1;
      w.EPKOLD(i, j) = 3.0 + i + 0.5 * j;
      w.SIGMW(i, j) = 0.01 * j;
      w.FTETHA(i, j) = std::polar(1.0, 0.1 * i);
    }
  microwave_outputs();
  double p1 = 0.0, p2 = 0.0;
  for (int j = 1; j <= 8; ++j)
    for (int i = 1; i <= 8; ++i) {
      EXPECT_NEAR(worktarselr1.ETHAMP(i, j, 2), 2.0f * worktarselr1.ETHAMP(i, j, 1), 1.0e-5f * worktarselr1.ETHAMP(i, j, 2));
      EXPECT_NEAR(worktarselr2.POWCELL(i, j, 2), 4.0f * worktarselr2.POWCELL(i, j, 1),
                  1.0e-5f * worktarselr2.POWCELL(i, j, 2));
      p1 += worktarselr2.POWCELL(i, j, 1) * workjexr2.VOLC(i, j);
      p2 += worktarselr2.POWCELL(i, j, 2) * workjexr2.VOLC(i, j);
      EXPECT_FLOAT_EQ(worktarselr1.SIGMAP(i, j), static_cast<float>(0.01 * j));
      EXPECT_FLOAT_EQ(workkinelec.SIGMAMW(i, j), static_cast<float>(0.01 * j));
    }
  EXPECT_NEAR(p1, 100.0, 1.0e-4 * 100.0);
  EXPECT_NEAR(p2, 400.0, 1.0e-4 * 400.0);
  EXPECT_FLOAT_EQ(worktarselr5.PREQTOT, 400.0f);
  EXPECT_NEAR(worktarselr3.PJEFLD, 500.0f, 0.05f);
  // The masked column takes the mean phase of its neighbours.
  EXPECT_EQ(worktarselr1.ETHAMP(8, 4, 1), 0.0f);
  EXPECT_NEAR(worktarselr1.ETHPHS(8, 4, 1), 0.7f, 1.0e-5f);
}

}  // namespace
}  // namespace duvo::test
