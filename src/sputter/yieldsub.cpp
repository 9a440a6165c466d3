// Yields and ion energies of every sputter pair, face and ion, and the
// electron-impact reaction lists of sputtered atoms in flight.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "heavy_mc/sputter_yields.h"
#include "services/electron_species.h"
#include "services/mesh_lookup.h"
#include "services/vsheathsub.h"
#include "sputter/sputter.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workkin.h"
#include "workpcmc.h"
#include "worksputter.h"

namespace duvo {

namespace {

// The clamp keeps pair loops inside the tables; a zero or negative ISPUTSPECS means no pair is
// visited.
int pair_count() { return std::clamp(workjexi2.ISPUTSPECS, 0, ISPUTSPECDIM); }
int face_count(int IS) { return std::clamp(workkini1.NSPUTLOC(IS), 0, ISPUTLOCSDIM); }

// An iteration of the ambipolar model that is not one of the rf-bias model.
bool ambipolar_iteration(int ITER) {
  const Workjexi4& i4 = workjexi4;
  const int IRIE = workjexi2.IRIE;
  // With IAMBI1 = 3, IAMBI = 10 and IRIE = 5, iterations 3 and 4 count, while from 5 on abs(IRIE)
  // > ITER fails.
  return i4.IAMBI != 0 && i4.IAMBI1 <= ITER && ITER <= i4.IAMBI && (IRIE == 0 || std::abs(IRIE) > ITER);
}

}  // namespace

// Runs inside yieldsub after the fixed yields are set, so whatever it leaves alone keeps the fixed
// yield.
void sputyieldsum() {
  Worksputter& sp = worksputter;
  const Worksputhits& hits = worksputhits;
  for (int IS = 1; IS <= pair_count(); ++IS)
    for (int p = 1; p <= species_count(); ++p) {
      // Only the species named exactly as the ion of the pair takes averages here; there is no
      // "M^" wildcard as in yieldsub.
      if (!(workjexc1.SPNAME(p) == workjexc1.CSPUTION(IS))) continue;
      for (int K = 1; K <= face_count(IS); ++K) {
        // The 1e-20 keeps an empty tally from dividing by zero: a sum of 0 over a count of 0 gives
        // 0.
        sp.EIONP(p, K, IS) = hits.SPUTESUM(K, p) / (hits.SPUTECNT(K, p) + 1e-20f);
        // Pairs of type 2 keep their fixed yield; only their ion energy is averaged.
        if (workjexi3.ISPUTTYPE(IS) != 2) sp.YIELDP(p, K, IS) = hits.SPUTYSUM(K, p) / (hits.SPUTYCNT(K, p) + 1e-20f);
      }
    }
}

void yieldsub() {
  trace_call("yieldsub");
  const Workjexi2& i2 = workjexi2;
  Worksputter& sp = worksputter;
  const int ITER = i2.ITER;
  const int ns = species_count();
  // The fixed yield goes in first for each pair, face and species, so the early return below and
  // the entries skipped later still hold a defined value.
  for (int IS = 1; IS <= pair_count(); ++IS)
    for (int K = 1; K <= face_count(IS); ++K)
      for (int p = 1; p <= ns; ++p) sp.YIELDP(p, K, IS) = static_cast<float>(workjexd1.YIELD(IS));
  if (ITER == 1 || ambipolar_iteration(ITER) || i2.ISPUTYIELD == 0 || i2.ISPUTYIELD > ITER) return;

  // The averages must come before the sheath loop, which passes over the pairs flagged in
  // SPUTHITPAIR and overwrites the energies of the others.
  if (i2.ISPUTTER_START <= ITER && ITER <= i2.ISPUTTER && i2.IPCMC_START <= ITER && i2.ISPUT_PCMC == 1)
    sputyieldsum();

  std::array<double, ISPECDIM> EION{};
  for (int IS = 1; IS <= pair_count(); ++IS) {
    if (worksputhits.SPUTHITPAIR(IS) == 1) continue;
    const FString<10>& ion = workjexc1.CSPUTION(IS);
    for (int K = 1; K <= face_count(IS); ++K) {
      // Cleared for each face so that no energy of the face before can remain in an entry the call
      // does not set.
      EION.fill(0.0);
      double VDROP = 0.0, DSHEATH = 0.0;
      vsheathsub(workkini1.LOCI(K, IS), workkini1.LOCJ(K, IS), workkini1.LOCDIR(K, IS), VDROP, DSHEATH,
                 std::span<double>(EION));
      for (int p = 1; p <= ns; ++p) {
        if (workjexi1.ICHARGE(p) <= 0) continue;
        const double E = EION[static_cast<std::size_t>(p - 1)];
        sp.EIONP(p, K, IS) = static_cast<float>(E);
        if (workjexi3.ISPUTTYPE(IS) == 2) continue;
        // An ion name of "M^" applies the formula to each positive ion; otherwise only the named
        // ion gets it and the rest keep the fixed yield.
        if (ion == "M^" || ion == workjexc1.SPNAME(p))
          sp.YIELDP(p, K, IS) = static_cast<float>(yieldsput(i2.IYIELDTYPE, IS, E));
      }
    }
  }
}

void inflightsub() {
  trace_call("inflightsub");
  const Workjexi1& i1 = workjexi1;
  Worksputter& sp = worksputter;
  const int nreac = reaction_count();
  const int ns = species_count();
  const int e = electron_species();
  for (int M = 1; M <= nreac; ++M) {
    sp.RXSPEC(M) = 0;
    sp.RXPROD(M) = 0;
    sp.RXLOSS(M) = 0;
    for (int S = 1; S <= ns; ++S) sp.RXLIST(M, S) = 0;
  }
  const auto warn = [&](int S, const char* what) {
    message(Sink::ReportOnly,
            {"", "", "     *****WARNING*****", "     With the inflight electron impact excitation",
             "     option (ISPUTTER > 0, ISPUTEXC > 0)", std::string("     an electron impact ") + what + " reaction was",
             "     founded for " + fformat("(A10)", workjexc1.SPNAME(S)) + ". The code is not set up to",
             "     handle inflight dissociation and the process", "     will be ignored.", ""});
  };
  for (int S = 1; S <= ns; ++S) {
    if (S == e) continue;
    sp.NREXC(S) = 0;
    for (int M = 1; M <= nreac; ++M) {
      if (workjexd1.RATEA(M) != 0.0) continue;
      const int a = i1.IRXSPEC(1, M), b = i1.IRXSPEC(2, M);
      // The electron may be either reactant; without an electron species (e below 1) nothing is
      // listed.
      if (!((a == S && b == e) || (a == e && b == S)) || e < 1) continue;
      sp.NREXC(S) += 1;
      sp.RXSPEC(M) = S;
      // RXLIST is a packed list: entries 1 to NREXC(S) hold reaction numbers, while RXSPEC, RXPROD
      // and RXLOSS are indexed by the reaction itself.
      sp.RXLIST(sp.NREXC(S), S) = M;
    }
    for (int N = 1; N <= sp.NREXC(S); ++N) {
      const int M = sp.RXLIST(N, S);
      // Products occupy slots 6 to 10 of IRXSPEC, and NRXPEND is the last slot looked at, so a
      // value below 6 means no products.
      const int last = std::min(i1.NRXPEND(M), 10);
      if (last < 6) {  // no products: the atom is taken out where it is
        sp.RXPROD(M) = S;
        sp.RXLOSS(M) = S;
        continue;
      }
      int ne = 0, nh = 0;
      for (int l = 6; l <= last; ++l) {
        const int q = i1.IRXSPEC(l, M);
        if (q == e) ++ne;
        else if (q >= 1) {
          ++nh;
          sp.RXPROD(M) = q;
        }
      }
      // One electron among the products leaves the atom flying as RXPROD. So e + A > e + B gives
      // RXPROD = B and RXLOSS = 0, while e + A > e + e + B gives RXLOSS = A.
      sp.RXLOSS(M) = ne == 1 ? 0 : S;
      if (nh > 1) {
        warn(S, "dissociation");
        // With several heavy products the atom carries on unchanged as S, which makes the reaction
        // have no effect on it.
        sp.RXPROD(M) = S;
        sp.RXLOSS(M) = 0;
      } else if (nh == 0) {
        // No heavy product to fly on as: the atom is taken out where it is.
        warn(S, "dissociation");
        sp.RXPROD(M) = S;
        sp.RXLOSS(M) = S;
      }
    }
  }
}

}  // namespace duvo
