// Moving caller fields into level 1 and back, and the library's parameters.
#include <algorithm>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"

namespace duvo {

namespace {

// The region must lie inside the caller's declared bounds.
template <class View>
void check_region(const View& f, int i1, int i2, int j1, int j2) {
  // An empty region is refused too, while a single node passes. Callers run this before they write
  // anything.
  if (i1 < f.lbound(1) || i2 > f.ubound(1) || j1 < f.lbound(2) || j2 > f.ubound(2) || i2 < i1 || j2 < j1)
    mg_fatal({"     ***** ERROR *****", "     Multigrid region outside the bounds of the caller's array."});
}

// Calls fn(i, j, ic, jc) for every point (i, j) of the storage grid of the
// current level, ghost layer included, with the caller node (ic, jc) it maps
// to: (min(i1+i-1+nb, i2), min(j1+j-1+nb, j2)).
template <class Fn>
void for_mapped_points(int i1, int i2, int j1, int j2, Fn&& fn) {
  const auto& g = work_mgi;
  for (int j = 1 - g.nb; j <= g.ny + g.nb; ++j) {
    // The clamp repeats the last node over the part of the mesh beyond the region. With i1 = 0, i2
    // = 100, nb = 1 and nx = 128, points 0..100 take nodes 0..100 and points 101..129 all take
    // node 100; rows work the same way.
    const int jc = std::min(j1 + j - 1 + g.nb, j2);
    for (int i = 1 - g.nb; i <= g.nx + g.nb; ++i) fn(i, j, std::min(i1 + i - 1 + g.nb, i2), jc);
  }
}

template <class View>
void set_variable(const View& f, int v, int i1, int i2, int j1, int j2, std::span<double> storage) {
  check_region(f, i1, i2, j1, j2);
  // The strides come from the current nx and ny, not from the pointer, so level 1 must be the
  // selected level or values land at the wrong points.
  const MgLevel a = current_level(mg_level(storage, 1));
  for_mapped_points(i1, i2, j1, j2,
                    [&](int i, int j, int ic, int jc) { a(i, j, v) = static_cast<double>(f(ic, jc)); });
}

}  // namespace

void mg_set_field(MgConstField field, int i1, int i2, int j1, int j2, std::span<double> storage) {
  set_variable(field, MG_PHI, i1, i2, j1, j2, storage);
}

// The source is stored unscaled, and residual5 uses it next to w * PHI, so it must already be
// normalised like the coefficients.
void mg_set_source(MgConstField source, int i1, int i2, int j1, int j2, std::span<double> storage) {
  set_variable(source, MG_S, i1, i2, j1, j2, storage);
}

// Call this after the factors are set, because both factor routines reset Sten to 1 everywhere.
// The smoothers multiply each update by Sten, so a 0 holds the point at its present value.
void mg_set_istencil(MgConstMap map, int i1, int i2, int j1, int j2, std::span<double> storage) {
  set_variable(map, MG_STEN, i1, i2, j1, j2, storage);
}

// Takes real values, so a fraction damps the update: 0.5 applies half of the residual. The order
// rule of mg_set_istencil holds here too.
void mg_set_stencil(MgConstField map, int i1, int i2, int j1, int j2, std::span<double> storage) {
  set_variable(map, MG_STEN, i1, i2, j1, j2, storage);
}

void mg_set_factors(MgConstField a1, MgConstField a2, MgConstField a3, MgConstField a4, int i1, int i2, int j1,
                    int j2, std::span<double> storage) {
  // All four arrays are checked before the first write, so a bad one cannot leave level 1 half
  // loaded.
  for (const auto* f : {&a1, &a2, &a3, &a4}) check_region(*f, i1, i2, j1, j2);
  const MgLevel a = current_level(mg_level(storage, 1));
  // Four equal couplings that add up to the level 1 factor: for 0.95 each is 0.2375. A constant
  // field with zero source then has no residual. The factor is read now, so set it before this
  // call.
  const double fallback = 0.25 * work_mgr8.omega(1);
  for_mapped_points(i1, i2, j1, j2, [&](int i, int j, int ic, int jc) {
    // VFxL multiplies PHI(i+1,j) in residual5 and VFxR multiplies PHI(i-1,j), hence a1 goes to
    // VFxL and a2 to VFxR.
    a(i, j, MG_VFXL) = a1(ic, jc);
    a(i, j, MG_VFXR) = a2(ic, jc);
    a(i, j, MG_VFYL) = a3(ic, jc);
    a(i, j, MG_VFYR) = a4(ic, jc);
    a(i, j, MG_ERROR) = 0.0;
    a(i, j, MG_STEN) = 1.0;
    // Tests the sum, not each coefficient, so couplings that cancel exactly are replaced as well.
    if (a(i, j, MG_VFXR) + a(i, j, MG_VFXL) + a(i, j, MG_VFYR) + a(i, j, MG_VFYL) == 0.0) {
      for (int v : {MG_VFXR, MG_VFXL, MG_VFYR, MG_VFYL}) a(i, j, v) = fallback;
    }
  });
}

// Needs the 13-variable configuration, since the corner couplings lie in planes 10 to 13 of the
// level.
void mg_set_factors_9pt(const std::array<MgConstField, 8>& c, int i1, int i2, int j1, int j2,
                        std::span<double> storage) {
  for (const auto& f : c) check_region(f, i1, i2, j1, j2);
  const MgLevel a = current_level(mg_level(storage, 1));
  // One eighth for each of eight neighbours, so that they again add up to the factor.
  const double fallback = 0.125 * work_mgr8.omega(1);
  // Caller order IP, IM, JP, JM, IPJP, IPJM, IMJP, IMJM onto the variables.
  static constexpr int var_of[8] = {MG_VFXL, MG_VFXR, MG_VFYL, MG_VFYR, MG_VFXPYP, MG_FVXPYM, MG_FVXMYP, MG_FVXMYM};
  for_mapped_points(i1, i2, j1, j2, [&](int i, int j, int ic, int jc) {
    for (int k = 0; k < 8; ++k) a(i, j, var_of[k]) = c[k](ic, jc);
    a(i, j, MG_ERROR) = 0.0;
    a(i, j, MG_STEN) = 1.0;
    const double sum = a(i, j, MG_VFXR) + a(i, j, MG_VFXL) + a(i, j, MG_VFYR) + a(i, j, MG_VFYL) +
                       a(i, j, MG_VFXPYP) + a(i, j, MG_FVXPYM) + a(i, j, MG_FVXMYP) + a(i, j, MG_FVXMYM);
    if (sum == 0.0) {
      for (int k = 0; k < 8; ++k) a(i, j, var_of[k]) = fallback;
    }
  });
}

// Inverse of the mapping in for_mapped_points: node i1 is read from point 1 - nb, so boundary
// nodes come back from the ghost layer.
void mg_get_field(MgField field, int i1, int i2, int j1, int j2, std::span<const double> storage) {
  check_region(field, i1, i2, j1, j2);
  const auto& g = work_mgi;
  // There is no clamp on the way back, so each node needs a point of its own: nx = 128 with nb = 1
  // serves at most 130 nodes.
  if (i2 - i1 + 1 > g.nx + 2 * g.nb || j2 - j1 + 1 > g.ny + 2 * g.nb)
    mg_fatal({"     ***** ERROR *****", "     Multigrid region larger than its level."});
  const MgLevel a = current_level(mg_level({const_cast<double*>(storage.data()), storage.size()}, 1));
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i) field(i, j) = a(i - i1 + 1 - g.nb, j - j1 + 1 - g.nb, MG_PHI);
}

void mg_get_var_array(int ivar, int nxo, int nyo, int nbo, MgField out, std::span<const double> storage) {
  const auto& g = work_mgi;
  // An empty request returns before the checks, so even a bad ivar passes unnoticed then.
  if (nxo < 1 || nyo < 1) return;
  if (ivar < 1 || ivar > g.nvar) mg_fatal({"     ***** ERROR *****", "     Multigrid variable index outside 1..nvar."});
  // The array only has to cover the part that is copied. For nxo = 200 on a level with nx = 128,
  // columns 1..128 suffice and the rest keep their values.
  if (out.lbound(1) > 1 || out.lbound(2) > 1 || out.ubound(1) < std::min(nxo, g.nx) ||
      out.ubound(2) < std::min(nyo, g.ny) || nbo < 0)
    mg_fatal({"     ***** ERROR *****", "     Multigrid output array smaller than requested."});
  const MgLevel a = current_level(mg_level({const_cast<double*>(storage.data()), storage.size()}, 1));
  for (int j = 1; j <= std::min(nyo, g.ny); ++j)
    for (int i = 1; i <= std::min(nxo, g.nx); ++i) out(i, j) = a(i, j, ivar);
}

// These are the sizes of the current level and change with mg_select_level.
void mg_get_nx_ny_nb_nvar(int& nxo, int& nyo, int& nbo, int& nvaro) {
  nxo = work_mgi.nx;
  nyo = work_mgi.ny;
  nbo = work_mgi.nb;
  nvaro = work_mgi.nvar;
}

// The smoothers add their sweeps on whatever level they run, and gen_level_offsets sets the count
// back to zero.
void mg_get_iter(int& it) { it = work_mgi.iter; }

// Unchecked: anything but 1, 2 or 3 selects the 9-point smoother, which stops the run if fewer
// than 13 variables are configured.
void mg_set_iter_type(int t) { work_mgi.iter_type = t; }

std::span<double> mg_store5() { return std::span<double>(work_mgr8.store5.flat()); }

void mg_set_sor_factor(double w) {
  // Starts at slot 0 so that the current level uses the new factor at once.
  for (int l = 0; l <= MG_MAXLEVELS; ++l) work_mgr8.omega(l) = w;
}

void mg_set_sor_factors(std::span<const double, MG_MAXLEVELS> f) {
  auto& om = work_mgr8.omega;
  if (f[0] > 0.0) om(1) = f[0];
  // An entry that is not positive inherits from the next finer level, so the loop must run
  // upwards: 1.5, 0, 1.2, 0 gives 1.5, 1.5, 1.2, 1.2. If f[0] is not positive, the old omega(1) is
  // what gets inherited.
  for (int l = 2; l <= MG_MAXLEVELS; ++l) om(l) = f[l - 1] > 0.0 ? f[l - 1] : om(l - 1);
  // Assumes level 1 is current.
  om(0) = om(1);
}

void mg_set_boundaries(const std::array<int, 4>& itype, const std::array<double, 4>& val) {
  for (int k = 1; k <= 4; ++k) {
    work_mgi.ibtype(k, 1) = itype[k - 1];
    // Variable 1 keeps the types as given; the others take 1 wherever 2 was asked for, so types 2,
    // 0, 2, 1 become 1, 0, 1, 1.
    for (int v = 2; v <= MG_MAXVARS; ++v) work_mgi.ibtype(k, v) = itype[k - 1] == 2 ? 1 : itype[k - 1];
    work_mgr8.bval(k) = val[k - 1];
  }
}

// Unlike mg_set_boundaries, this gives all variables the same types, with no change of 2 to 1, and
// leaves the boundary values alone.
void mg_set_2d_boundaries(int t1, int t2, int t3, int t4) {
  for (int v = 1; v <= MG_MAXVARS; ++v) {
    work_mgi.ibtype(1, v) = t1;
    work_mgi.ibtype(2, v) = t2;
    work_mgi.ibtype(3, v) = t3;
    work_mgi.ibtype(4, v) = t4;
  }
}

// The chosen level stays current afterwards, so select level 1 again before using the set and get
// routines.
void mg_blend_params(int level) { mg_select_level(level); }
void mg_refine_params(int level) { mg_select_level(level); }

}  // namespace duvo
