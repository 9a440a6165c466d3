// Coulomb collisions with the bulk electrons: the electrons that take part
// and the draws they consume, no collision without bulk electrons, and,
// with partners at rest, a collision that turns the relative velocity about
// the centre of mass v/2 keeping its size and the sign of its x part; the
// energy a beam electron loses reaches the bulk's heating tally; the slice
// form draws from the slice's streams and fills the slice's tally.
#include <gtest/gtest.h>

#include <cmath>

#include "push_fixture.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "work_ran3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {
namespace electron_electron_cases {

class CoulombCollisions : public test::Push {
 protected:
  // Partners of speed s at every node, bulk density ne at 3 eV; one
  // electron at node (2, 2) whose last step of dt ended at 1e-9 s.
  void bulk(float s, float ne) {
    workjexi2.IESPEC = 1;
    workjexi2.NEE = 1;
    vokworkbi.NEBIN = 2;
    vokworkar1.VBIN(1) = s;
    vokworkar1.VBIN(2) = s;
    vokworkbr.PI = 3.1415927f;
    vokworkbr.TWOPI = 6.2831855f;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        workglobal_vok_cells.IEEBIN(i, j, 1) = 1;
        workglobal_vok_cells.CUMEDF(i, j, 1) = 1.0f;
        workglobal_vok_cells.CUMEDF(i, j, 2) = 1.0f;
        workglobal_vok.TEMC(i, j) = 3.0f;
        workjexr1.DENS(i, j, 1) = ne;
        workjexr2.VOLC(i, j) = 2.0f;
      }
    rnset1(101, 48);
    rnset1(102, 49);
    rnset1(103, 50);
  }
  void electron(double vx, double vy, double vz, double dt) {
    place(1, 100.0, 0.0, 200.0, vx, vy, vz);
    vok_store.TPART(1) = 1.0e-9;
    vok_push.DTPART(1) = dt;
    vok_push.INODE(1) = vok_push.JNODE(1) = 2;
    vok_push.NPUSH = 1;
  }
  static int draws(int s) { return work_ran3i.NDRAWRN(s); }
};

// Who takes part: the draws of each case (streams 48, 49, 50) and whether
// the velocity changed.
TEST_F(CoulombCollisions, CandidatesAndDraws) {
  struct Case {
    const char* what;
    float ne;
    double tpart;
    int alive, plasma;
    int d48, d49, d50;
  };
  const Case cases[] = {
      {"no bulk electrons: screening passes, never a collision", 0.0f, 1.0e-9, 1, 1, 2, 1, 1},
      {"middle of the last step at TOUT", 1.0e14f, 1.0e-8 + 0.5e-9, 1, 1, 0, 0, 0},
      {"dead", 1.0e14f, 1.0e-9, 0, 1, 0, 0, 0},
      {"at a wall node", 1.0e14f, 1.0e-9, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    bulk(1.0e8f, c.ne);
    electron(3.0e8, 1.0e7, -2.0e7, 1.0e-9);
    vok_store.TPART(1) = c.tpart;
    vok_store.IALIVE(1) = c.alive;
    workjexi1.IPLASMA(2, 2) = c.plasma;
    const int a = draws(48), b = draws(49), d = draws(50);
    eeprob(1.0e-8);
    EXPECT_EQ(draws(48) - a, c.d48) << c.what;
    EXPECT_EQ(draws(49) - b, c.d49) << c.what;
    EXPECT_EQ(draws(50) - d, c.d50) << c.what;
    EXPECT_EQ(vok_store.PART(2, 1), 3.0e8) << c.what;
    EXPECT_EQ(vok_store.PART(4, 1), -2.0e7) << c.what;
  }
}

// Partners at rest: the centre of mass is v/2 and the relative speed |v|;
// after a collision the electron sits |v|/2 from v/2 on the side of v's x
// part, and never gains energy. A beam electron's losses, weighted, reach
// EBHEAT per bulk electron of the node's volume, in eV.
TEST_F(CoulombCollisions, RelativeVelocityTurnsAboutTheCentreOfMass) {
  for (const bool beam : {false, true}) {
    SetUp();
    const float ne = 1.0e14f;
    bulk(0.0f, ne);
    int collided = 0;
    double lost = 0.0;
    for (int k = 0; k < 200; ++k) {
      const double v[3] = {(k % 2 ? 1.0 : -1.0) * 2.0e8, 1.0e8 * std::cos(0.1 * k), 1.0e8 * std::sin(0.1 * k)};
      electron(v[0], v[1], v[2], 1.0e-7);
      vok_store.WPART(1) = 0.5f;
      vok_store.IBEAMP(1) = 1;
      const double before = vok_store.EPART(1);
      vok_store.TPART(1) = 1.0e-7;
      if (beam) {
        ebeam_bulk(1.0e-6);
      } else {
        eeprob(1.0e-6);
      }
      const double d[3] = {vok_store.PART(2, 1) - static_cast<float>(v[0] / 2.0),
                           vok_store.PART(3, 1) - static_cast<float>(v[1] / 2.0),
                           vok_store.PART(4, 1) - static_cast<float>(v[2] / 2.0)};
      if (vok_store.PART(2, 1) == v[0] && vok_store.PART(3, 1) == v[1]) continue;
      ++collided;
      const double g = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), g / 2.0, 1.0e-6 * g) << k;
      EXPECT_GE(d[0] * v[0], 0.0) << k;
      EXPECT_LE(vok_store.EPART(1), before * (1.0 + 1.0e-6)) << k;
      lost += 0.5 * (before - vok_store.EPART(1));
    }
    EXPECT_GT(collided, 150) << "about 25 collision times per step";
    double heat = 0.0;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) heat += vok_ebheat.EBHEAT(i, j);
    if (beam) {
      EXPECT_NEAR(heat * 2.0 * ne * 3.51263497650176e15, lost, 1.0e-3 * lost);
    } else {
      EXPECT_EQ(heat, 0.0) << "bulk electrons do not heat the bulk";
    }
  }
}

// The slice form: slice 2's streams and its own heating tally, added to
// the common one only in the merge.
TEST_F(CoulombCollisions, SliceDrawsItsOwnStreams) {
  bulk(0.0f, 1.0e14f);
  workjexi2.IVOK_THREADS = 2;
  for (int k = 1; k <= 2; ++k)
    for (int s : {48, 49, 50}) rnset1_th(500 + 10 * k + s, s, 2, k);
  place(1, 100.0, 0.0, 200.0, 2.0e8, 0.0, 0.0);
  place(2, 100.0, 0.0, 200.0, 2.0e8, 1.0e7, 0.0);
  for (int p = 1; p <= 2; ++p) {
    vok_store.TPART(p) = 1.0e-9;
    vok_store.IBEAMP(p) = 1;
  }
  divide_store(2);
  const PushSlice& v = push_slice_of(2);
  vok_push.DTPART(v.lo + 1) = 1.0e-7;
  vok_store.TPART(v.lo + 1) = 1.0e-7;
  *v.NPUSH = 1;
  const int serial = draws(48), own = work_ran3th.NDRAWRN(48, 2);
  ebeam_bulk_th(1.0e-6, 2);
  EXPECT_EQ(draws(48), serial);
  EXPECT_GE(work_ran3th.NDRAWRN(48, 2), own + 1);
  EXPECT_EQ(vok_ebheat.EBHEAT(2, 2), 0.0) << "not before the merge";
  int IRETURN = 0, IACTUAL0 = 0;
  merge_slices(2, 1.0e-6, IRETURN, IACTUAL0);
  EXPECT_GT(vok_ebheat.EBHEAT(2, 2), 0.0);
}

}  // namespace electron_electron_cases
}  // namespace duvo
