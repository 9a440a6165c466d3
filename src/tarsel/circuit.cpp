// The lumped circuit of one antenna coil set: every turn split into 100
// series elements (the conductor's resistance and inductance, plus the
// plasma reflected through the transformer coupling of coil and plasma),
// each with a shunt to ground through the coil-to-plasma capacitance; a
// termination at the far end; the matching network and the generator in
// front. The ladder is solved for the coil currents and voltages that drive
// the next field sweep. The generator frequency can be tuned instead of the
// capacitors.
#include <algorithm>
#include <cmath>
#include <complex>

#include "state_registry.h"
#include "tarsel/matching.h"
#include "tarsel/tarsel_state.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"

namespace duvo {

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;

constexpr int kElementsPerTurn = 100;
constexpr int kElementDim = 1700;
constexpr cd kJ{0.0, 1.0};
constexpr double kPiDouble = 3.14159265358979323846;

// The ladder of the set in work: element arrays 0..N (0 is the matching
// network), node arrays 0..N+1. One set of arrays serves both coil sets:
// the shunts persist from the first sweep of a set to its later sweeps.
struct CircuitKept {
  FArray<float, 0, kElementDim> RC{}, XLCC{}, RCP{}, XLCP{}, CC{};
  FArray<cf, 0, kElementDim + 1> ZLC{}, ZCC{}, VLC{}, XICOIL{}, XICAP{};
  FArray<cf, 1, 16> ZCOILCAPA{};
  FArray<cf, 0, 17> XICOILC{}, VCOIL{};
  FArray<float, 1, 16> PHASEI{}, PHASEVC{}, VMAGC{};
  FArray<cf, 1, ICOILPDIM> ZTOTLSTORE{};
  MatchNetwork net{};  // element 0 in use
  cf ZTOT{};
  // Frequency tuning: the elements decomposed at the frequency in use, the
  // trial elements and those of the best trial.
  FArray<float, 1, kElementDim> RESZLC{}, XINDZLC{}, RESZCC{}, CAPZCC{};
  FArray<cf, 0, kElementDim + 1> ZLCM{}, ZCCM{}, ZLC_STORE{}, ZCC_STORE{};
};
DUVO_STATE_BLOCK(CircuitKept, circuit_kept)

MatchOptions match_options(int m) {
  const Workjexr5& r5 = workjexr5;
  MatchOptions o;
  o.layout = std::clamp(workjexi4.IMATCH_TYPE(m), 1, 3);
  o.rg = r5.ZGEN0(m);
  o.rl = r5.RLOSS(m);
  o.l = r5.XLINS(m);
  o.lc = r5.XLCONST(m);
  o.cc = r5.CCONST(m);
  o.cins = r5.CINS(m);
  o.cinp = r5.CINP(m);
  return o;
}

// Shunt impedance of a capacitance; a capacitance of zero (a turn of no
// area) is taken as 1e-30 F, an open shunt.
cf capacitor(double w, double c) { return cf(-kJ / (w * std::max(c, 1.0e-30))); }

// Load of the ladder seen from the matching network, walking back from the
// termination over elements N..1.
using Elements = FArray<cf, 0, kElementDim + 1>;
cf ladder_load(const Elements& zlc, const Elements& zcc, int N, cf term) {
  cd z(term);
  for (int e = N; e >= 1; --e) z = 1.0 / (1.0 / cd(zcc(e)) + 1.0 / (z + cd(zlc(e))));
  return cf(z);
}

// Scans the frequency window around the set's frequency for the least
// reflection at the option capacitors; the best trial's elements replace
// the ladder's. Returns the load at the chosen frequency.
cf tune_frequency(int m, int N, double wb, const MatchOptions& o) {
  CircuitKept& c = circuit_kept;
  const Workjexr5& r5 = workjexr5;
  for (int e = 1; e <= N; ++e) {
    c.RESZLC(e) = c.ZLC(e).real();
    c.XINDZLC(e) = static_cast<float>(c.ZLC(e).imag() / wb);
    c.RESZCC(e) = c.ZCC(e).real();
    c.CAPZCC(e) = static_cast<float>(-1.0 / (c.ZCC(e).imag() * wb));
  }
  const float wc = kTwoPi * tarsel_saved.FREQCOIL(m);
  const float lo = wc - kPi * r5.FREQRANGE(m);
  const float hi = wc + kPi * r5.FREQRANGE(m);
  const int intervals = std::max(workjexi4.IFREQM_ITER, 1);
  const bool two_passes = intervals > 10000;
  const int n = std::max(two_passes ? intervals / 8 : intervals, 1);
  float best = 1.0e30f;
  double w_best = wc;
  MatchNetwork net_best{};
  cf load_best{}, ztot_best{};
  const auto pass = [&](float a, float b) {
    for (int i = 0; i <= n; ++i) {
      const float wi = a + static_cast<float>(i) * (b - a) / static_cast<float>(n);
      for (int e = 1; e <= N; ++e) {
        c.ZCCM(e) = cf(cd(c.RESZCC(e)) - kJ / (static_cast<double>(c.CAPZCC(e)) * wi));
        c.ZLCM(e) = cf(cd(c.RESZLC(e)) + kJ * (static_cast<double>(c.XINDZLC(e)) * wi));
      }
      const double wt = wi;
      const cf load = ladder_load(c.ZLCM, c.ZCCM, N, cf(kJ * (wt * r5.XLOUT(m) - 1.0 / (wt * r5.COUT(m)))));
      const MatchNetwork net = matching_elements(o, wt, o.cins, o.cinp);
      const cf zin = network_input(o, net, load);
      const float g = power_reflection(zin, o.rg);
      if (g < best) {
        best = g;
        for (int e = 1; e <= N; ++e) {
          c.ZLC_STORE(e) = c.ZLCM(e);
          c.ZCC_STORE(e) = c.ZCCM(e);
        }
        net_best = net;
        load_best = load;
        ztot_best = zin;
        w_best = wt;
      }
    }
  };
  pass(lo, hi);
  if (two_passes) {
    const float half = (hi - lo) / 15.0f;
    pass(static_cast<float>(w_best) - half, static_cast<float>(w_best) + half);
  }
  for (int e = 1; e <= N; ++e) {
    c.ZLC(e) = c.ZLC_STORE(e);
    c.ZCC(e) = c.ZCC_STORE(e);
  }
  c.net = net_best;
  c.ZTOT = ztot_best;
  worktarselr5.REFLCOEF(m) = best;
  worktarselr5.FREQMATCH(m) = static_cast<float>(w_best * 0.5 / kPiDouble);
  return load_best;
}

// The termination of coil set m at angular frequency wt.
cf coil_termination(int m, double wt) {
  const Workjexr5& r5 = workjexr5;
  return cf(kJ * (wt * r5.XLOUT(m) - 1.0 / (wt * r5.COUT(m))));
}

// The ladder of coil set m (N elements, matching network of the given
// layout) driven at node 0 by the real voltage VIN: the currents and node
// voltages, the termination at angular frequency wn.
void solve_network(int m, int N, float VIN, double wn, int layout) {
  CircuitKept& c = circuit_kept;
  c.XICOIL(0) = cf(cd(VIN) / cd(c.ZTOT));
  c.VLC(0) = cf(VIN, 0.0f);
  const auto step = [&](int e) {
    c.XICAP(e) = cf(cd(c.VLC(e)) / cd(c.ZCC(e)));
    c.XICOIL(e + 1) = c.XICOIL(e) - c.XICAP(e);
    c.VLC(e + 1) = cf(cd(c.VLC(e)) - cd(c.ZLC(e)) * cd(c.XICOIL(e + 1)));
  };
  int first = 1;
  if (layout == 1) {
    c.ZCC(0) = c.net.shunt;
    c.ZLC(0) = c.net.series;
    first = 0;
  } else if (layout == 2) {
    c.ZCC(0) = c.net.shunt;
    c.ZLC(0) = c.net.series;
    const cd v1 = cd(VIN) - cd(c.ZCC(0)) * cd(c.XICOIL(0));
    c.XICAP(0) = cf(v1 / cd(c.ZLC(0)));
    c.XICOIL(1) = c.XICOIL(0) - c.XICAP(0);
    c.VLC(1) = cf(v1);
  } else {
    c.ZCC(0) = c.net.shunt;
    const cd v = cd(VIN) - cd(c.net.branch_b) * cd(c.XICOIL(0));
    c.XICAP(0) = cf(v / cd(c.ZCC(0)));
    c.XICOIL(1) = c.XICOIL(0) - c.XICAP(0);
    c.VLC(1) = cf(v - cd(c.net.branch_a) * cd(c.XICOIL(1)));
  }
  for (int e = first; e <= N - 1; ++e) step(e);
  c.XICAP(N) = cf(cd(c.VLC(N)) / cd(c.ZCC(N)));
  c.XICOIL(N + 1) = c.XICOIL(N) - c.XICAP(N);
  const cd xt = coil_termination(m, wn);
  c.VLC(N + 1) = cf(cd(c.VLC(N)) * xt / (cd(c.ZLC(N)) + xt));
}

}  // namespace

void circuit(std::int32_t& ICOILBOUND, std::int32_t& ITERSTOT, float& XIMAX, float& VIN,
             FArray<float, 1, 16, 1, ICOILPDIM>& CCDIEL, std::int32_t& LOLDCAP, float& RPOWER_COIL, cf& XICOILMAG,
             float& RPOWER_MATCH, float& FREQCOIL, std::int32_t& M) {
  CircuitKept& c = circuit_kept;
  const Workjexr5& r5 = workjexr5;
  Worktarselr5& t5 = worktarselr5;
  Worktarselr7& t7 = worktarselr7;
  const int m = M;
  const int ITER = workjexi2.ITER;
  const int nseg = std::clamp(worktarseli1.NCOILSET(m), 0, 16);
  if (nseg == 0) return;  // no coil, no circuit
  const int N = kElementsPerTurn * nseg;
  const auto coil = [&](int k) { return std::clamp(worktarseli1.ICOILORDER(k, m), 1, 16); };

  if (ITER == 1 && ITERSTOT == 1) t5.FREQMATCH(m) = FREQCOIL;
  for (int n = 1; n <= 16; ++n) c.ZCOILCAPA(n) = worktarselp1.ZCAPCOIL(n);
  const bool tuning = workjexi4.IMATCH_FREQ(m) != 0 && ITER >= workjexi4.IMATCH_FREQ(m);
  const float wf = kTwoPi * (tuning && ITERSTOT > 1 ? t5.FREQMATCH(m) : FREQCOIL);
  const double w = wf;

  // Element values: each turn's share of the coil resistance, plasma
  // resistance and plasma inductance in proportion to its length.
  double W = 0.0;
  for (int k = 1; k <= nseg; ++k) W += t7.RCOILMEAN(coil(k));
  const double L1 = t5.XLCOIL(m), L2 = L1 / (nseg * nseg);
  for (int k = 1; k <= nseg; ++k) {
    const int n = coil(k);
    const double share = W > 0.0 ? t7.RCOILMEAN(n) / W / kElementsPerTurn : 1.0 / (nseg * kElementsPerTurn);
    for (int e = kElementsPerTurn * (k - 1) + 1; e <= kElementsPerTurn * k; ++e) {
      c.RC(e) = static_cast<float>(r5.RCOIL(m) * share);
      c.XLCP(e) = static_cast<float>(L2 * share);
      c.RCP(e) = static_cast<float>(t5.RPLASMA(m) * share);
      c.CC(e) = t7.ACOIL(n) * r5.CDIEL(m) / kElementsPerTurn;
      c.XLCC(e) = t7.XLTURN(k, m) / kElementsPerTurn;
    }
  }
  const MatchOptions o = match_options(m);
  c.net = matching_elements(o, w, o.cins, o.cinp);

  // Transformer: the coil the primary, the plasma a one-turn secondary of
  // inductance L2 and resistance R2 whose electron inertia adds (w/nu) R2.
  const double R2 = t5.RPLASMA(m), nu = t5.AVECOLF(m);
  const double inertia = nu > 0.0 ? w / nu : 0.0;
  const double X2 = w * L2 + inertia * R2;
  const double den = X2 * X2 + R2 * R2;
  const double F = den > 0.0 ? (w * r5.XK(m)) * (w * r5.XK(m)) * L1 * L2 / den : 0.0;
  for (int e = 1; e <= N; ++e)
    c.ZLC(e) = cf(cd(c.RC(e) + F * c.RCP(e), w * (c.XLCC(e) - F * c.XLCP(e)) - F * inertia * c.RCP(e)));

  if (ITERSTOT == 1) {
    const bool boundary = ICOILBOUND == 1 && ITER > std::abs(workjexi2.IRIE);
    for (int k = 1; k <= nseg; ++k) {
      const int n = coil(k);
      float sum = 0.0f;
      for (int e = kElementsPerTurn * (k - 1) + 1; e <= kElementsPerTurn * k; ++e) {
        c.ZCC(e) = boundary ? 100.0f * c.ZCOILCAPA(n) : capacitor(w, c.CC(e));
        sum += static_cast<float>(1.0 / (w * std::abs(cd(c.ZCC(e))) + 1.0e-15));
      }
      CCDIEL(n, m) = sum;
    }
  }

  cf ztotl = ladder_load(c.ZLC, c.ZCC, N, coil_termination(m, w));

  // Load record for the re-tuning test (relative to the signed components).
  if (ITERSTOT == 1) c.ZTOTLSTORE(m) = ztotl;
  const cf S = c.ZTOTLSTORE(m);
  const float rel = std::max(std::abs(ztotl.real() - S.real()) / (S.real() + 1.0e-20f),
                             std::abs(ztotl.imag() - S.imag()) / (S.imag() + 1.0e-20f));
  if (rel >= r5.FREQCRIT) c.ZTOTLSTORE(m) = ztotl;

  double wn = w;  // frequency at which the network is solved
  const float threshold = r5.PWRNORM(m) * worktarselr3.DEPFAC(m) < 0.001f ? 1.0e30f : r5.FREQCRIT;
  if (tuning && (ITERSTOT == 1 || rel >= threshold)) {
    ztotl = tune_frequency(m, N, w, o);
    wn = kTwoPi * t5.FREQMATCH(m);
  } else if (workjexi4.IMATCH(m) == 1) {
    const MatchResult r = match_capacitors(o, w, ztotl);
    c.net = r.net;
    c.ZTOT = r.ztot;
    t5.CPAREQ(m) = r.cp;
    t5.CSEREQ(m) = r.cs;
    t5.REFLCOEF(m) = r.reflcoef;
  } else {
    t5.CPAREQ(m) = o.cinp;
    t5.CSEREQ(m) = o.cins;
    c.ZTOT = network_input(o, c.net, ztotl);
    t5.REFLCOEF(m) = power_reflection(c.ZTOT, o.rg);
  }
  worktarselp1.ZTOTL(m) = ztotl;

  solve_network(m, N, VIN, wn, o.layout);

  // A set that is practically off: node values kept within 1e5 V and 1e4 A.
  if (r5.PWRNORM(m) * worktarselr3.DEPFAC(m) < 0.01f) {
    const auto clip = [](cf v, float lim) {
      return cf(std::clamp(v.real(), -lim, lim), std::clamp(v.imag(), -lim, lim));
    };
    for (int e = 0; e <= N + 1; ++e) {
      c.VLC(e) = clip(c.VLC(e), 1.0e5f);
      c.XICOIL(e) = clip(c.XICOIL(e), 1.0e4f);
    }
  }

  // Mean current and voltage of every turn, their magnitudes and phases.
  for (int k = 1; k <= nseg; ++k) {
    const int n = coil(k);
    const int e0 = kElementsPerTurn * (k - 1);
    cd isum = 0.0, vsum = 0.0;
    for (int e = e0 + 1; e <= e0 + kElementsPerTurn; ++e) isum += cd(c.XICOIL(e));
    for (int e = e0 + 1; e <= e0 + kElementsPerTurn + 1; ++e) vsum += cd(c.VLC(e));
    c.XICOILC(n) = cf(isum / static_cast<double>(kElementsPerTurn));
    c.VCOIL(n) = cf(vsum / static_cast<double>(kElementsPerTurn + 1));
    t7.ICOILC(n) = std::abs(c.XICOILC(n)) + 1.0e-10f;
    c.PHASEI(n) = std::asin(std::clamp(c.XICOILC(n).imag() / t7.ICOILC(n), -1.0f, 1.0f)) / kTwoPi;
    c.VMAGC(n) = std::abs(c.VCOIL(n)) + 1.0e-10f;
    c.PHASEVC(n) = std::asin(std::clamp(c.VCOIL(n).imag() / c.VMAGC(n), -1.0f, 1.0f)) / kTwoPi;
  }
  XIMAX = 1.0e-15f;
  for (int k = 1; k <= nseg; ++k) XIMAX = std::max(XIMAX, t7.ICOILC(coil(k)));
  // The drive of the next sweep, in reversed winding order.
  for (int k = 1; k <= nseg; ++k) {
    const int n = coil(k), r = coil(nseg + 1 - k);
    t7.PHASEC4(r) = c.PHASEI(n);
    workjexr7.RELCURC(r) = t7.ICOILC(n) / XIMAX;
    workjexd1.VRFCOIL(r) = c.VMAGC(n);
    workjexd1.PHASEC(r) = c.PHASEVC(n);
  }

  XICOILMAG = cf(std::abs(c.XICOIL(0)), XICOILMAG.imag());
  double num = 0.0, wsum = 0.0;
  for (int k = 1; k <= nseg; ++k) {
    const int n = coil(k);
    const double len = worktarselr1.RCOILMIN(n) + worktarselr1.RCOILMAX(n);
    num += static_cast<double>(t7.ICOILC(n)) * t7.ICOILC(n) * len;
    wsum += len;
  }
  RPOWER_COIL = static_cast<float>(wsum != 0.0 ? 0.5 * r5.RCOIL(m) * num / wsum : 0.0);
  RPOWER_MATCH = 0.5f * r5.RLOSS(m) * std::norm(c.XICOIL(0));
  (void)LOLDCAP;
}

}  // namespace duvo
