// Transport coefficients and rates of a solved (or prescribed) distribution.
#include <algorithm>
#include <cmath>

#include "quenor/boltzmann_solver.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workquenor.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kLoschmidt = 2.688e19f;

// Running sum kept in single precision, each term formed and added in double.
inline void add_single(float& sum, double term) { sum = static_cast<float>(static_cast<double>(sum) + term); }

// The last energy range found by the reverse-rate search (nothing reads it).
int saved_range = 0;
DUVO_STATE_RESET(crtsub_boltzcode_saved, [] { saved_range = 0; })

}  // namespace

void transport_boltz() {
  Quenorworkr& r = quenorworkr;
  const Vokworkar1& ar = vokworkar1;
  const DistArray& F = vok_real8.FBOLTZ;
  const int N = quenorworki.NBINBOLTZ;

  float S0 = 1.0e-30f, S2 = 0.0f, S3 = 0.0f, S4 = 0.0f;
  for (int k = 1; k <= N; ++k) {
    const double FD = F(k) * ar.DENBIN(k);
    add_single(S0, FD);
    add_single(S2, FD * ar.ENBIN(k) / r.NUM(k));
    add_single(S3, r.NUM(k) * FD);
    add_single(S4, r.QION(k) * FD);
  }
  // Discrete -int eps (N v / nu) df0/deps deps, with f0 = F / sqrt(eps).
  float T = 0.0f, C = 1.0e-30f;
  for (int k = 1; k <= N - 1; ++k) {
    const double slope = (F(k + 1) / std::sqrt(ar.ENBIN(k + 1)) - F(k) / std::sqrt(ar.ENBIN(k))) / r.DEL(k);
    add_single(T, -(static_cast<double>(ar.DENBIN(k)) * ar.ENBIN(k) * slope /
                    (r.NUM(k) / (ar.VBIN(k) * r.XNGASBOLTZ))));
    add_single(C, F(k) * ar.DENBIN(k));
  }
  const float g = r.XNGASBOLTZ / kLoschmidt;
  const float EN = std::max(r.ENBOLTZ(quenorworki.ICASE), 1.0e-30f);

  r.DIFFBOLTZ = (S2 / S0) * 1.1708745e15f * g;
  r.VDRIFTBOLTZ = 1.976e7f * EN * T / C;
  r.XMOBBOLTZ = r.VDRIFTBOLTZ / (EN * r.XNGASBOLTZ) * g;
  r.COLMBOLTZ = S3 / S0 / g;
  // With no drift (a single bin, a flat distribution) the swarm does not
  // advance and the ionisation per unit length is reported as 0.
  r.ALPHABOLTZ = r.VDRIFTBOLTZ != 0.0f ? S4 / S0 / r.VDRIFTBOLTZ / g : 0.0f;
  float ne = 0.0f;
  for (int k = 1; k <= N; ++k) add_single(ne, F(k) * ar.DENBIN(k));
  r.XNEBOLTZ = ne;
}

void crtsub_boltzcode(int IREG) {
  Quenorworkr& r = quenorworkr;
  const Vokworkar1& ar = vokworkar1;
  const Vokworkai& ai = vokworkai;
  const int N = quenorworki.NBINBOLTZ;
  const int ICASE = quenorworki.ICASE;
  const int NPROC = vokworkbi.NPROC;
  const auto& XSEC = workglobal_vok.XSEC;

  r.PLOSSBOLTZ = 1.0e-35f;
  for (int p = 1; p <= NPROC; ++p) {
    r.RATE(p) = 0.0f;
    r.FRACP(p) = 0.0f;
  }
  // Each sum is kept in single precision, its terms added process by process,
  // bin by bin: the sums are chains of roundings. A bin whose two terms are
  // both exactly zero (below the process's threshold) leaves every sum as it
  // was (none of them is ever -0) and is passed over.
  float speed[ITOTBINSDIMB + 1];  // sqrt(E) dE v of each bin, in single precision as before
  for (int k = 1; k <= N; ++k) speed[k] = std::sqrt(ar.ENBIN(k)) * ar.DENBIN(k) * ar.VBIN(k);
  for (int p = 1; p <= NPROC; ++p) {
    const float x = r.XFRAC(ai.ISPTARG(p));
    for (int k = 1; k <= N; ++k) {
      const double w = static_cast<double>(speed[k]) * XSEC(p, k);
      const double rate = r.FEEDF(k) * w;
      const double q = ar.THRESH(p) == 0.0f ? w * vokworkar2.ELFRAC(p) * x * r.FEEDF(k) * ar.ENBIN(k)
                                            : w * ar.THRESH(p) * x * r.FEEDF(k);
      if (rate == 0.0 && q == 0.0) continue;
      add_single(r.RATE(p), rate);
      add_single(r.FRACP(p), q);
      add_single(r.PLOSSBOLTZ, q);
    }
  }
  for (int p = 1; p <= NPROC; ++p) r.RATETAB(ICASE, p, IREG) = r.RATE(p);
  for (int p = 1; p <= NPROC; ++p) r.FRACP(p) = r.FRACP(p) / r.PLOSSBOLTZ;

  // Reverse-direction rates of the excitations: the forward cross section at
  // E + threshold seen by the electrons that end at E.
  const int ranges = std::clamp(workjexi2.IRANGES, 0, IRANGEDIM);
  for (int p = 1; p <= NPROC; ++p) r.SRATE(p) = 0.0f;
  for (int p = 1; p <= NPROC; ++p) {
    if (!(ar.THRESH(p) > 0.0f && ai.IONIZ(p) == 0)) continue;
    for (int k = 1; k <= N; ++k) {
      const float Ep = ar.THRESH(p) + ar.ENBIN(k);
      int l = ranges;
      for (int q = 1; q <= ranges; ++q)
        if (Ep < workjexr1.EMAX(q)) {
          l = q;
          break;
        }
      saved_range = l;
      const int b = std::clamp(static_cast<int>((Ep - r.ELOWRANGE(l)) * 0.99999f / r.DERANGE(l)) + 1, 1,
                               std::max(workjexi1.IBINS(l), 1));
      const int o = ai.IBINRG(b, l);
      if (o > N) break;
      add_single(r.SRATE(p), static_cast<double>(std::sqrt(ar.ENBIN(k)) * r.FEEDF(k) * ar.DENBIN(k) * ar.VBIN(k) *
                                                 std::sqrt(Ep / ar.ENBIN(k))) *
                                 XSEC(p, o));
    }
  }

  // Power shares of the species: the species' own processes, numbered after
  // every process of the species before it (their superelastic ones included).
  const int nspec = species_count();
  int first = 1;
  for (int s = 1; s <= nspec; ++s) {
    r.SPWR(s) = 0.0f;
    const int own = ai.ICOLLSP(s);
    for (int p = first; p < first + own && p <= NPROC; ++p) r.SPWR(s) += r.FRACP(p);
    first += own + (ai.ISUPER(s) == 1 ? 1 : 0);
  }

  r.RATETAB(ICASE, NPROC + 1, IREG) = r.COLMBOLTZ / kLoschmidt;
  r.RATETAB(ICASE, NPROC + 2, IREG) = 0.66667f * r.EBARBOLTZ;
  r.RATETAB(ICASE, NPROC + 3, IREG) = r.PLOSSBOLTZ;
}

void maxwellian(int ICASE, int NBIN, float& XNE, float XNGAS, const CaseArray& TE0BOLTZ, GridArray& ENBIN,
                const BinArray& DENBIN, DistArray& FBOLTZ, GridArray& DEL) {
  const int N = NBIN;
  for (int k = 1; k <= N + 1; ++k) DEL(k) = ENBIN(k + 1) - ENBIN(k);
  ENBIN(0) = 0.0f;
  DEL(0) = 1.0e-30f;
  const float T = TE0BOLTZ(ICASE);
  double S = 0.0;
  for (int k = 1; k <= N; ++k) {
    FBOLTZ(k) = std::exp(static_cast<double>(-ENBIN(k) / T)) * std::sqrt(ENBIN(k));
    S += FBOLTZ(k) * DENBIN(k);
  }
  XNE = std::max(XNE, 1.0e-9f * XNGAS);
  for (int k = 1; k <= N; ++k) FBOLTZ(k) = XNE * FBOLTZ(k) / S;
  transport_boltz();
}

}  // namespace duvo
