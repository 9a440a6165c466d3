// Small meshes for the full-wave set-up, drawn as point maps: one character
// per mesh point, rows top first, column 0 at IRMIN. '.' is plasma; a code
// listed as powered is a powered metal, one listed as solid an unpowered
// metal; any other code is a dielectric. The material number of code c is
// 20 + (c - 'A'), so that numbers and list entries differ.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "fullwave/full_wave.h"
#include "jex/jex_main.h"
#include "mesh_fixture.h"
#include "potential_arrays.h"
#include "work_maxwell.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workkin.h"
#include "workservices.h"

namespace duvo::test {

struct PointMap {
  std::vector<std::string> rows{};  // top first
  std::string powered{};            // CMETAL, in order
  std::string solid{};              // metals that are not powered
  int irmin = 1, izmin = 1;
  float dr = 1.0f, dz = 1.0f;
  std::map<char, float> eps{};  // permittivity of the cells whose lower-left point has the code
  std::map<char, float> cond{};
};

inline int code_number(char c) { return c == '.' ? 0 : 20 + (c - 'A'); }

// The entry of code c in the material list (0 when absent).
inline int entry_of(char c) {
  for (int m = 1; m <= workjexi3.IMATS; ++m)
    if (workjexc3.CMATSA(m) == std::string(1, c)) return m;
  return 0;
}

// Clears the state and installs the map as the mesh the set-up reads.
inline void install(const PointMap& p) {
  zero_state_blocks();
  auto& i2 = workjexi2;
  const int ncol = static_cast<int>(p.rows[0].size()), nrow = static_cast<int>(p.rows.size());
  i2.IRMIN = p.irmin;
  i2.IRMAX = p.irmin + ncol - 1;
  i2.IZMIN = p.izmin;
  i2.IZMAX = p.izmin + nrow - 1;
  workjexi1.IRBINS = i2.IRMAX;
  workjexi1.IZBINS = i2.IZMAX;
  i2.IXZ = 0;
  i2.IRSPLIT_MAX = i2.IZSPLIT_MAX = 1;
  i2.ITRF = 100;
  workjexr5.RFFAC_MAX = 299.0f;
  auto& r2 = workjexr2;
  r2.DR = p.dr;
  r2.DZ = p.dz;
  for (int i = r2.RNODE.lbound(1); i <= r2.RNODE.ubound(1); ++i) r2.RNODE(i) = static_cast<float>(i - 1) * p.dr;
  for (int j = r2.ZNODE.lbound(1); j <= r2.ZNODE.ubound(1); ++j) r2.ZNODE(j) = static_cast<float>(j - 1) * p.dz;
  for (int i = r2.DRC.lbound(1); i <= r2.DRC.ubound(1); ++i) r2.DRC(i) = p.dr;
  for (int j = r2.DZC.lbound(1); j <= r2.DZC.ubound(1); ++j) r2.DZC(j) = p.dz;
  workjexr7.EPSRM.fill(1.0f);
  for (int row = 0; row < nrow; ++row)
    for (int col = 0; col < ncol; ++col) {
      const char c = p.rows[row][col];
      const int i = p.irmin + col, j = i2.IZMAX - row;
      const bool metal = p.powered.find(c) != std::string::npos || p.solid.find(c) != std::string::npos;
      workjexi3.IMESH(i, j) = workjexi3.IMESHM(i, j) = code_number(c);
      workkini1.IPOTNODE(i, j) = metal ? 0 : 1;
      workjexi1.IPLASMA(i, j) = c == '.' ? 1 : 0;
      if (const auto e = p.eps.find(c); e != p.eps.end()) workjexr7.EPSRM(i, j) = e->second;
      if (c != '.' && entry_of(c) == 0) {
        const int m = ++workjexi3.IMATS;
        workjexc3.CMATSA(m) = std::string(1, c);
        workjexi3.IMATSA(m) = code_number(c);
      }
    }
  for (const auto& [c, v] : p.cond) workjexr7.CONDMAT(code_number(c)) = v;
  for (int m = 1; m <= 16; ++m) {
    workjexc3.CCABLE(m) = " ";
    workjexc3.CMURABC_TOP(m) = workjexc3.CMURABC_BOT(m) = " ";
    workjexc3.CMURABC_LEFT(m) = workjexc3.CMURABC_RIGHT(m) = " ";
  }
  i2.IMETALS = static_cast<int>(p.powered.size());
  for (int k = 1; k <= i2.IMETALS; ++k) {
    const char c = p.powered[k - 1];
    workjexc3.CMETAL(k) = std::string(1, c);
    workkini1.IMETMAT(k) = entry_of(c);
  }
}

// The full-wave set-up of the installed mesh (flags, coefficients, the
// step of the fields) with the fields cleared.
inline void set_up_full_wave() {
  set_maxwell();
  geomjex_maxwell();
  clear_full_wave_fields();
}

// Electrons as the one species.
inline void electrons_only() {
  workjexi4.ISNUM = 1;
  workservicesi1.IESPEC = 1;
  workjexi1.ICHARGE(1) = -1;
}

// Sets the cables, one code each.
inline void set_cables(const std::string& codes) {
  workjexi2.ICABLES = static_cast<int>(codes.size());
  for (std::size_t k = 0; k < codes.size(); ++k) workjexc3.CCABLE(static_cast<int>(k) + 1) = std::string(1, codes[k]);
}

// Sets an absorbing-boundary list from its characters (blanks kept).
inline void set_list(FArray<FString<1>, 1, 16>& list, const std::string& codes) {
  for (int k = 1; k <= 16; ++k)
    list(k) = k <= static_cast<int>(codes.size()) ? std::string(1, codes[k - 1]) : std::string(" ");
}

// A closed vacuum pillbox of radius R and length L: metal on the axis ends
// and round the side, nr cells across the radius (40 unless given), each
// cell split into split x split sub-cells, its bottom row at izmin (an axial
// split needs a mesh starting at or below row 0, or at row IZSPLIT_MAX).
struct Pillbox {
  int nr = 40, nz = 0;
  double R = 4.0, L = 0.0, dr = 0.0, dz = 0.0;
};

inline Pillbox pillbox(double L, int nz, int nr = 40, int split = 1, int izmin = 1) {
  Pillbox b;
  b.nz = nz;
  b.nr = nr;
  b.L = L;
  b.dr = b.R / b.nr;
  b.dz = L / nz;
  std::vector<std::string> rows;
  rows.push_back(std::string(b.nr + 1, 'A'));
  for (int j = 0; j < nz - 1; ++j) rows.push_back(std::string(b.nr, '.') + "A");
  rows.push_back(std::string(b.nr + 1, 'A'));
  PointMap p{.rows = rows, .powered = "A", .izmin = izmin};
  p.dr = static_cast<float>(b.dr);
  p.dz = static_cast<float>(b.dz);
  install(p);
  workjexi2.IRSPLIT_MAX = workjexi2.IZSPLIT_MAX = split;
  set_up_full_wave();
  return b;
}

// Starts the TM01p mode: E_z = J0(k r) cos(p pi z / L), E_r = (p pi / L) / k
// J1(k r) sin(p pi z / L), no magnetic field, on the active edges.
inline void start_mode(const Pillbox& b, int p) {
  const double k = 2.404825557695773 / b.R, kz = p * 3.14159265358979323846 / b.L;
  auto& d = work_maxwelldp1;
  const auto& w = work_maxwelli;
  for (int j = 1; j <= b.nz + 1; ++j)
    for (int i = 1; i <= b.nr + 1; ++i) {
      const double r = (i - 1) * b.dr, z = (j - 1) * b.dz;
      if (w.IEZ_ACTIVE(i, j)) d.E2_MAXWELL(i, j) = std::cyl_bessel_j(0, k * r) * std::cos(kz * (z + b.dz / 2));
      if (w.IER_ACTIVE(i, j) && p > 0)
        d.E1_MAXWELL(i, j) = kz / k * std::cyl_bessel_j(1, k * (r + b.dr / 2)) * std::sin(kz * z);
    }
  d.E1_OLD = d.E1_MAXWELL;
  d.E2_OLD = d.E2_MAXWELL;
}

}  // namespace duvo::test
