// The collision kernel: one real collision of one electron with the gas
// (process choice, target-density rejection, energy loss, the secondary of
// an ionisation, attachment, scattering), the secondary-energy law, the
// special energy-loss and angular laws, and the table interpolators.
#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "rates/sub_step.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kEvToVsq = 3.512635e15f;  // squared speed per eV (secondary-energy law)

// Kept from one collision to the next: the scattering angle (a negative
// exponent reuses it).
struct CollideSaved {
  float TANGLE = 0.0f;
};
CollideSaved saved;
DUVO_STATE_RESET(collide_saved, [] { saved = CollideSaved{}; })


// The secondary of ionising collision of electron n with squared speed
// ESEC; dropped (and counted) when the store, or the slice, has no slot
// left: it never overwrites the electron in the last slot.
void place_secondary(const PushSlice& v, int n, float ESEC) {
  const ElectronStore& st = *v.STORE;
  int L = 0;
  if (*v.NFREE < 1) {
    if (*v.NPART >= v.room) {
      *v.NSECDROP += 1;
      return;
    }
    *v.NPART += 1;
    L = v.lo + *v.NPART;
  } else {
    L = v.free_slot(*v.NFREE);
    *v.NFREE -= 1;
  }
  *v.NLIVE += 1;
  const float theta = constants::PI_F * v.draw(3);
  const float phi = constants::TWOPI_F * v.draw(4);
  const float s = std::sqrt(ESEC);
  st.PART(2, L) = s * std::cos(theta);
  st.PART(3, L) = s * std::sin(theta) * std::sin(phi);
  st.PART(4, L) = s * std::sin(theta) * std::cos(phi);
  st.PART(1, L) = st.PART(1, n);
  st.PART(5, L) = st.PART(5, n);
  st.PART(6, L) = st.PART(6, n);
  st.WPART(L) = st.WPART(n);
  st.TPART(L) = st.TPART(n);
  st.TCOLL(1, L) = st.TPART(n);
  st.TCOLL(2, L) = -std::log(v.draw(7) + 1.0e-35f);
  st.EPART(L) = ESEC;
  st.IALIVE(L) = 1;
  st.IBEAMP(L) = 0;
  const double x = st.PART(1, n), y = st.PART(5, n);
  st.RPART(L) = workjexi2.IXZ == 1 ? static_cast<float>(std::abs(x)) : static_cast<float>(std::sqrt(x * x + y * y));
  st.IRANGEP(L) = electron_energy_range(ESEC);
  // A new electron has no step before its first.
  vok_push.DTPREV(L) = 0.0;
}

// Target density of species s met by electron n when the node nearest to it
// is not a plasma node (a wall or material node, whose density is not the
// gas's): the density of the plasma nodes of its cloud, weighted by the
// shares the energy tally gives them. The rates taken from the tally and
// the collisions the electrons make then agree next to the walls too; 0
// for a cloud wholly on wall nodes, which the tally does not count either.
float density_at_wall(int n, int s) {
  const auto& st = vok_store;
  const Workjexr2& r2 = workjexr2;
  const auto& M = workjexi1.IPLASMA;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const float DR = r2.DR, DZ = r2.DZ, rDR = 1.0f / DR, rDZ = 1.0f / DZ;
  const float z = static_cast<float>(st.PART(6, n)), R = st.RPART(n);
  const int I = std::max(std::min(static_cast<int>(R * kCellShrink * rDR + 0.5f) + 1, nr), 1);
  const int J = std::max(std::min(static_cast<int>(st.PART(6, n) * static_cast<double>(kCellShrink) /
                                                   static_cast<double>(DZ) + 0.5) + 1, nz), 1);
  const CloudShares c = cloud_shares(z, R, I, J, DZ, DR, rDZ, rDR, static_cast<float>(nr - 1) * DR);
  const int a[3] = {I, std::min(I + 1, nr), std::max(I - 1, 1)};
  const int b[3] = {J, std::min(J + 1, nz), std::max(J - 1, 1)};
  const float wr[3] = {c.rmid, c.rup, c.rdn};
  const float wz[3] = {c.zmid, c.zup, c.zdn};
  double sum = 0.0, dens = 0.0;
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 3; ++q) {
      const double share = static_cast<double>(M(a[p], b[q])) * wr[p] * wz[q];
      sum += share;
      dens += share * (workjexr1.DENS(a[p], b[q], s) + worksputter.DENSPUT(a[p], b[q], s));
    }
  return sum > 0.0 ? static_cast<float>(dens / sum) : 0.0f;
}

}  // namespace

CollisionNode collision_node(const ElectronStore& st, int n) {
  const Workjexr2& r2 = workjexr2;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  return {std::clamp(static_cast<int>(0.999999f * st.RPART(n) / r2.DR + 0.5f) + 1, 1, nr),
          std::clamp(static_cast<int>(0.999999 * st.PART(6, n) / r2.DZ + 0.5) + 1, 1, nz)};
}

// The process a collision test picks with the deviate R, on the scale of
// the cumulative probabilities of bin IE (CUMPROB, built with each
// process's target at its largest density DENMAX); 0: a null collision.
// With the densities fixed (IDENSVAR = 0) each process owns its slot of
// CUMPROB. Where they vary, process p owns the part of its slot its
// target's density at the electron fills: the slots are laid end to end at
// those widths, so that p is picked with the probability of its frequency
// there over the deviate's range. (Picking from the full slots and then
// rejecting by the density would lose the processes whose slots lie beyond
// the test's range, the step's ceiling built from the densities around the
// electron: those of the targets far denser elsewhere.)
int collision_process(const ElectronStore& st, int n, int IE, float R) {
  const Vokworkar1& ar = vokworkar1;
  const int nproc = std::clamp(vokworkbi.NPROC, 1, IREACDIM);
  if (vokworkbi.IDENSVAR != 1) {
    for (int k = 1; k <= nproc; ++k)
      if (R <= ar.CUMPROB(k, IE)) return k;
    return 0;
  }
  const auto [IR, IZ] = collision_node(st, n);
  const bool plasma = workjexi1.IPLASMA(IR, IZ) != 0;
  float below = 0.0f, filled = 0.0f;
  for (int k = 1; k <= nproc; ++k) {
    const float slot = ar.CUMPROB(k, IE) - below;
    below = ar.CUMPROB(k, IE);
    if (!(slot > 0.0f && ar.DENMAX(k) > 0.0f)) continue;
    const int s = std::clamp(vokworkai.ISPTARG(k), 1, ISPECDIM);
    const float density = plasma ? workjexr1.DENS(IR, IZ, s) + worksputter.DENSPUT(IR, IZ, s) : density_at_wall(n, s);
    filled += slot * std::max(density / ar.DENMAX(k), 0.0f);
    if (R <= filled) return k;
  }
  return 0;
}

int electron_energy_range(float v2) {
  const int ranges = std::clamp(workjexi2.IRANGES, 1, IRANGEDIM);
  for (int k = 1; k <= ranges; ++k)
    if (v2 < vokworkar1.ERANGEV(k)) return k;
  return ranges;
}

float esecnd(const PushSlice& v, float E, int IPROC) {
  const float w = vokworkar1.EBAR(IPROC);
  if (w == 0.0f) return vokworkbr.EGASV;
  const float I = vokworkar1.EBION(IPROC);
  const float x = std::max(E / kEvToVsq, I);
  const float R = v.draw(13);
  return kEvToVsq * w * std::tan(R * std::atan((x - I) / (2.0f * w)));
}
float esecnd(const PushTallies& t, float E, int IPROC) { return esecnd(serial_slice(t), E, IPROC); }

void specials(float E, int KIND, float& DELE, float& EXPO) {
  const float e = E * kEvPerVsq;
  const float EGASV = vokworkbr.EGASV;
  switch (KIND) {
    case 1: EXPO = 1.0f / (e * 9.0f / 30.0f + 1.0f + 2.0f); break;
    case 2: DELE = E - EGASV; break;
    case 3:
    case 5: DELE = std::min((E - EGASV) * kEvPerVsq, 12.0f) / kEvPerVsq; break;
    case 4:
    case 6:
    case 10: EXPO = 1.0f / (e * 10.0f / 30.0f + 0.5f + 2.0f); break;
    case 7: {
      const float b = e <= 7.0f ? e / 7.0f + 0.33f : (std::log10(e) - 0.85f) * 15.17f / 1.15f * 2.0f + 1.33f;
      EXPO = 1.0f / (b + 2.0f);
      break;
    }
    case 8: EXPO = 1.0f / (e * 6.5f / 20.0f + 0.33f + 2.0f); break;
    case 9: EXPO = 1.0f / (e * 2.5f / 20.0f + 0.33f + 2.0f); break;
    case 11: EXPO = 1.0f / (e * 3.75f / 20.0f + 0.33f + 2.0f); break;
    default: break;
  }
}

float xinterpa(float X, const float* XA, const float* YA, int NLO, int NHI) {
  // XA and YA hold the entries NLO..NHI.
  auto xa = [XA, NLO](int k) { return XA[k - NLO]; };
  auto ya = [YA, NLO](int k) { return YA[k - NLO]; };
  if (X <= xa(NLO)) return ya(NLO);
  if (X >= xa(NHI)) return ya(NHI);
  int K = NLO + 1;
  while (K < NHI && !(xa(K) > X)) ++K;
  return ya(K - 1) + (X - xa(K - 1)) * (ya(K) - ya(K - 1)) / (xa(K) - xa(K - 1));
}

float xinterp(float X, const float* XA, const float* YA, int N) { return xinterpa(X, XA, YA, 1, N); }

void collide(const PushSlice& v, int n, int IE, float R) {
  const ElectronStore& st = *v.STORE;
  const Vokworkar1& ar = vokworkar1;
  const Vokworkai& ai = vokworkai;
  const int IC = collision_process(st, n, IE, R);
  if (IC == 0) return;
  const auto [IR, IZ] = collision_node(st, n);
  const int s = std::clamp(ai.ISPTARG(IC), 1, ISPECDIM);
  v.COUNTS->collisions += 1;
  const float E = st.EPART(n);
  float DELE = ar.ELOSS(IC);
  float a = ar.ANISO(IC, IE);
  if (ai.IKIND(IC) >= 1 && ai.IKIND(IC) <= 11) specials(E, ai.IKIND(IC), DELE, a);
  if (ai.IONIZ(IC) > 0) {
    *v.NIONIZ += 1;
    float ESEC = esecnd(v, E, IC);
    DELE += ESEC;
    const float cut = vokworkbr.ECUTSEC;
    if (vokworkbi.IBULK == 0 && (workjexi2.ISECONDARY != 0 || workjexi2.IEBTHERFIELD != 0) && ESEC < cut) {
      // The secondary is lifted just above the cut when the primary can pay.
      const float D = 1.01f * cut - ESEC;
      if (1.01f * cut < (E - DELE) - D) {
        ESEC += D;
        DELE += D;
      }
    }
    if (ESEC >= cut) place_secondary(v, n, ESEC);
  } else if (ai.IONIZ(IC) < 0) {
    *v.NLIVE -= 1;
    st.IALIVE(n) = 0;
    *v.NFREE = std::min(*v.NFREE + 1, v.room);
    v.free_slot(*v.NFREE) = n;
    return;
  }
  // A negative exponent reuses the angle of the collision before.
  float chi = *v.TANGLE;
  if (a > 0.0f) {
    chi = 2.0f * std::acos(std::pow(1.0f - v.draw(3), a));
  } else if (a == 0.0f) {
    chi = std::acos(1.0f - 2.0f * v.draw(3));
  }
  *v.TANGLE = chi;
  const float psi = constants::TWOPI_F * v.draw(4);
  if (DELE == 0.0f) {
    const double T = workcfgas.TSPEC(IR, IZ, s);
    DELE = static_cast<float>((0.001091 / ar.XMASSP(IC)) * (E - 4.544e11 * T) * (1.0 - std::cos(chi)));
  }
  const float Enew = std::max(E - DELE, 1.0e10f);
  st.EPART(n) = Enew;
  const double vx = st.PART(2, n), vy = st.PART(3, n), vz = st.PART(4, n);
  const float ct0 = std::clamp(static_cast<float>(vz / (std::sqrt(E) + 1.0e-35)), -1.0f, 1.0f);
  const float t0 = std::acos(ct0);
  double p0 = std::acos(vx / std::sqrt(vx * vx + 1.0e-20 + vy * vy));
  if (vy < 0.0) p0 = -p0;
  const float st0 = std::sin(t0), sp0 = std::sin(static_cast<float>(p0)), cp0 = std::cos(static_cast<float>(p0));
  const float cc = std::cos(chi), sc = std::sin(chi), cps = std::cos(psi), sps = std::sin(psi);
  const float sn = std::sqrt(Enew);
  st.PART(2, n) = sn * (st0 * cp0 * cc + sc * (ct0 * cp0 * cps - sp0 * sps));
  st.PART(3, n) = sn * (st0 * sp0 * cc + sc * (ct0 * sp0 * cps + cp0 * sps));
  st.PART(4, n) = sn * (ct0 * cc - st0 * sc * cps);
}
void collide(const PushTallies& t, int n, int IE, float R) { collide(serial_slice(t), n, IE, R); }
void collide_th(int IPART, int IEG, float R, int ITH) {
  const PushSlice& v = push_slice_of(ITH);
  collide(v, v.lo + IPART, IEG, R);
}

void specials_th(int IPART, int KIND, float& LOSS, float& ANIS, int ITH) {
  specials(vok_store.EPART(push_slice_of(ITH).lo + IPART), KIND, LOSS, ANIS);
}

float* collide_last_angle() { return &saved.TANGLE; }

}  // namespace duvo
