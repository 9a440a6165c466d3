// Where coils and RF absorbers touch other material: the exposed faces of
// every coil with their coupling capacitance factors (for the capacitive
// coupling of the coil potential to the plasma), and the absorber cells
// paired with an outside neighbour (for the absorbing boundary of the field
// iteration).
#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr7.h"
#include "worktarsel.h"

namespace duvo {

namespace {

constexpr float kHalfEps0 = 4.425e-14f;  // F/cm

// Material number of a mesh position; -1 beyond the mesh arrays.
int material_at(int i, int j) {
  if (i < IMESH_LO || i > IMESH_RHI || j < IMESH_LO || j > IMESH_ZHI) return -1;
  return workjexi3.IMESH(i, j);
}

// Cell permittivity, the nearest position of the arrays beyond their edge.
float eps_at(int i, int j) {
  return workjexr7.EPSRM(std::clamp(i, IMESH_LO, IMESH_RHI), std::clamp(j, IMESH_LO, IMESH_ZHI));
}

[[noreturn]] void list_full(const std::string& what, const std::string& limit) {
  message(Sink::TerminalFirst, {"", "     **** ERROR ****", "     " + what, "     " + limit, ""});
  error_stop();
}

}  // namespace

void coilbound() {
  Worktarseli1& t = worktarseli1;
  Worktarselr2& t2 = worktarselr2;
  const Workjexr2& r2 = workjexr2;
  t.NCOILBND.fill(0);
  const int coils = std::clamp(workjexi2.ICOILS, 0, 16);
  const int imats = std::clamp(workjexi3.IMATS, 0, 16);
  if (coils < 1 || imats < 1) return;
  const SweepWindow win = mesh_window();
  for (int l = 1; l <= imats; ++l)
    for (int k = 1; k <= coils; ++k) {
      if (!(workjexc3.CMATSA(l) == workjexc3.CCOIL(k))) continue;
      const int h = workjexi3.IMATSA(l);
      for_each_material_cell(h, win, [&](int i, int j) {
        const bool w = material_at(i - 1, j) != h, e = material_at(i + 1, j) != h;
        const bool s = material_at(i, j - 1) != h, n = material_at(i, j + 1) != h;
        // A face at a corner of the coil's cross-section gets half.
        const float f12 = !n && !s ? 1.0f : 0.5f;
        const float f34 = !w && !e ? 1.0f : 0.5f;
        const auto add = [&](int side, int ir, int jz, float cap) {
          const int idx = t.NCOILBND(k, side) + 1;
          if (idx > kCoilFacesDim)
            list_full(fformat("(A,I2,A,I2,A,A,A)", "More than 1000 exposed faces on side ", side, " of coil ", k,
                              " (material ", workjexc3.CCOIL(k), ")."),
                      "The list of exposed coil faces holds 1000 per coil and side.");
          t.NCOILBND(k, side) = idx;
          t.ICOILBND(idx, 1, k, side) = ir;
          t.ICOILBND(idx, 2, k, side) = jz;
          t2.CAPCOILBND(idx, k, side) = cap;
        };
        if (w) add(1, i - 1, j, f12 * kHalfEps0 * (eps_at(i - 1, j) + eps_at(i - 1, j - 1)) * r2.AREARM(i, j));
        if (e) add(2, i, j, -f12 * kHalfEps0 * (eps_at(i, j) + eps_at(i, j - 1)) * r2.AREARP(i, j));
        if (s) add(3, i, j - 1, f34 * kHalfEps0 * (eps_at(i - 1, j - 1) + eps_at(i, j - 1)) * r2.AREAZ(i, j));
        if (n) add(4, i, j, -f34 * kHalfEps0 * (eps_at(i - 1, j) + eps_at(i, j)) * r2.AREAZ(i, j));
      });
    }
}

void find_absorb() {
  Worktarseli1& t = worktarseli1;
  t.NABS = 0;
  const int imats = std::clamp(workjexi3.IMATS, 0, 16);
  if (imats < 1) return;
  const SweepWindow win = mesh_window();
  int count = 0;
  for (int l = 1; l <= imats; ++l)
    for (int a = 1; a <= imats; ++a) {
      if (!(workjexc3.CMATSA(l) == workjexc3.CABSORB(a))) continue;
      const int h = workjexi3.IMATSA(l);
      for_each_material_cell(h, win, [&](int i, int j) {
        const int il = std::max(i - 1, win.i0), ir = std::min(i + 1, win.i1);
        const int jb = std::max(j - 1, win.j0), ja = std::min(j + 1, win.j1);
        const int candidates[4][2] = {{il, j}, {ir, j}, {i, jb}, {i, ja}};
        for (const auto& c : candidates) {
          if (workjexi3.IMESH(c[0], c[1]) == h) continue;
          if (++count > kAbsorberDim)
            list_full(
                fformat("(A,A,A)", "More than 435 absorber boundary cells (material ", workjexc3.CABSORB(a), ")."),
                "The absorber list holds 435 cells in all.");
          t.IABSDST(count) = i;
          t.JABSDST(count) = j;
          t.IABSSRC(count) = c[0];
          t.JABSSRC(count) = c[1];
          break;
        }
      });
    }
  t.NABS = count;
}

}  // namespace duvo
