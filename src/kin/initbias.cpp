// Electrode bias numbering: the bias numbers of the biased metals and their
// checks, the faces bordering every material, and the points of the plasma
// that border metals and dielectrics. Every error is reported before the run
// stops.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "chem/fluid_step.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "kin/kinetics_setup.h"
#include "services/mesh_lookup.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "workkin.h"

namespace duvo {

namespace {

// An error block of the report: a blank line, the header, the lines after
// five blanks, a blank line.
void report_error(std::vector<std::string> lines) {
  std::vector<std::string> block{"", "     ****ERROR****"};
  for (auto& l : lines) block.push_back("     " + l);
  block.emplace_back("");
  message(Sink::ReportOnly, std::span<const std::string>(block));
}

// Bounding points: every cell of material `number` with a plasma cell in its
// 3 x 3 block (indices kept in the mesh) is listed once with `index`.
void bounding_points(int number, int index, int& count, FArray<std::int32_t, 1, 3, 1, IPATHDIM>& list) {
  const Workjexi2& i2 = workjexi2;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (workjexi3.IMESH(i, j) != number) continue;
      bool found = false;
      for (int a = i - 1; a <= i + 1 && !found; ++a)
        for (int b = j - 1; b <= j + 1 && !found; ++b)
          found = workjexi3.IMESH(std::clamp(a, i2.IRMIN, i2.IRMAX), std::clamp(b, i2.IZMIN, i2.IZMAX)) == 0;
      if (!found) continue;
      ++count;
      if (count > IPATHDIM) continue;
      list(1, count) = i;
      list(2, count) = j;
      list(3, count) = index;
    }
}

}  // namespace

void initbias() {
  trace_call("initbias");
  const Workjexi2& i2 = workjexi2;
  Workjexi3& i3 = workjexi3;
  Workkini1& k1 = workkini1;
  const int metals = checked_count("IMETALS", i2.IMETALS, IMATERIALDIM, "IMATERIALDIM");
  const int dielectrics = checked_count("IDIE", i3.IDIE, IMATERIALDIM, "IMATERIALDIM");
  const int nmats = material_count();
  bool error = false;

  // 1. Bias numbers and the unbiased electrodes.
  int nbias = 0;
  k1.NUNBIAS = 0;
  for (int k = 1; k <= metals; ++k) {
    if (i3.IBIAS(k) >= 1 && i3.IETRODEM(k) > 0) ++nbias;
    if (i3.IBIAS(k) == 0 && i3.IETRODEM(k) < 0) k1.IUNBIAS(++k1.NUNBIAS) = k;
  }
  workkini2.NBIASMET = nbias;

  // 2. The metal carrying each bias number and its material.
  bool sequential = true;
  for (int b = 1; b <= nbias; ++b) {
    workkini2.IBIASMET(b) = 0;
    k1.IBIASMATK(b) = 0;
    for (int k = 1; k <= metals; ++k) {
      if (i3.IBIAS(k) != b || i3.IETRODEM(k) <= 0) continue;
      workkini2.IBIASMET(b) = k;
      k1.IBIASMATK(b) = last_material(workjexc3.CMETAL(k));
    }
    sequential = sequential && workkini2.IBIASMET(b) != 0;
  }

  // 3 to 5. The checks of the bias options.
  for (int b = 1; b <= nbias; ++b)
    if (workjexr5.CAPMIN(b) < 0.0f || workjexr5.CAPMAX(b) < 0.0f) {
      report_error({fformat("(A,I3,A)", "Improper values of CAPMIN/CAPMAX for bias ", b, ".")});
      error = true;
    }
  // A capacitor of the RF bias must block: no capacitance of 0 F, neither at
  // the start nor at the end of its ramp. Each starts at CAPMIN.
  for (int b = 1; b <= nbias && i2.IRIE != 0; ++b) {
    const bool zero_start = workjexr5.CAPMIN(b) == 0.0f;
    const bool zero_end = workjexr5.TCAP > 0.0f && workjexr5.CAPMAX(b) == 0.0f;
    if (zero_start || zero_end) {
      report_error({fformat("(A,A,I3,A)", zero_start ? "CAPMIN" : "CAPMAX", " = 0 for bias ", b,
                            " while IRIE is non-zero: the RF-biased"),
                    "electrode needs a blocking capacitor of positive capacitance."});
      error = true;
    }
    if (const ElectrodeCircuitView e = electrode_circuit_view(); e.CAPBIAS(b) == 0.0f) e.CAPBIAS(b) = workjexr5.CAPMIN(b);
  }
  if (!sequential) {
    report_error({"The bias numbers for metals are not sequentially", fformat("(A,I3,A)", "numbered from 1 to ", nbias, ".")});
    error = true;
  }
  if (nbias > 1) {
    if (workjexi4.IRFPOW > 0 && workjexr5.RFPNORM > 0.0f) {
      report_error({"The number of rf biased electrodes generating a",
                    fformat("(A,I3,A)", "dc-bias =", nbias, " > 1 while IRFPOW > 0 and RFPNORM >0."),
                    "For such conditions, set RFPNORM=0. and set values", "for RFPNORMA(M)."});
      error = true;
    }
    bool duplicate = false;
    for (int a = 1; a <= metals; ++a)
      for (int b = a + 1; b <= metals; ++b)
        duplicate = duplicate || (i3.IBIAS(a) != 0 && i3.IBIAS(a) == i3.IBIAS(b) && i3.IETRODEM(a) > 0 &&
                                  i3.IETRODEM(b) > 0);
    if (duplicate) {
      report_error({"Multiple metals have the same bias number."});
      error = true;
    }
  }

  // 6. The faces bordering every material that is not a dielectric, named by
  // the lower of the two cell indices across them.
  for (int m = 1; m <= IMATERIALDIM; ++m)
    for (int d = 1; d <= 4; ++d) k1.NBIASLOCS(d, m) = 0;
  for (int m = 1; m <= nmats; ++m) {
    if (k1.IDIEFLAG(m) == 1) continue;
    const int N = i3.IMATSA(m);
    std::array<int, 4> length{};
    const auto add = [&](int d, int i, int j) {
      int& n = length[static_cast<std::size_t>(d - 1)];
      ++n;
      if (n > IPATHDIM) return;
      k1.IBIASLOCS(1, n, d, m) = i;
      k1.IBIASLOCS(2, n, d, m) = j;
    };
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = 1; i <= i2.IRMAX; ++i) {
        if (i3.IMESH(i, j) == N) continue;
        if (i + 1 < i2.IRMAX && i3.IMESH(i + 1, j) == N) add(1, i, j);
        if (i > 1 && i3.IMESH(i - 1, j) == N) add(2, i - 1, j);
        if (j < i2.IZMAX && i3.IMESH(i, j + 1) == N) add(3, i, j);
        if (j > i2.IZMIN && i3.IMESH(i, j - 1) == N) add(4, i, j - 1);
      }
    for (int d = 1; d <= 4; ++d) {
      const int n = length[static_cast<std::size_t>(d - 1)];
      k1.NBIASLOCS(d, m) = std::min(n, IPATHDIM);
      if (n <= IPATHDIM) continue;
      message(Sink::ReportOnly, {"", fformat("(5X,A,I1,A,I1,A,I5,A,I5)", "IBIASLOCS(", m, ",", d, ") =", n,
                                             " IS GREATER THAN IPATHDIM =", IPATHDIM),
                                 ""});
      error = true;
    }
  }

  // 7, 8. Bounding metal and dielectric points.
  int nmet = 0, ndiel = 0;
  for (int k = 1; k <= metals; ++k)
    if (const int m = k1.IMETMAT(k); m > 0) bounding_points(i3.IMATSA(m), m, nmet, k1.IMETPTS);
  for (int k = 1; k <= dielectrics; ++k)
    if (const int m = k1.IDIEMAT(k); m > 0) bounding_points(i3.IMATSA(m), m, ndiel, k1.IDIELPTS);
  k1.NMETPTS = std::min(nmet, IPATHDIM);
  k1.NDIELPTS = std::min(ndiel, IPATHDIM);
  if (nmet > IPATHDIM) {
    report_error({fformat("(A,I5)", "Number of bounding metal points=", nmet),
                  fformat("(A,I5,A)", "which exceeds THAN IPATHDIM =", IPATHDIM, ".")});
    error = true;
  }
  if (ndiel > IPATHDIM) {
    report_error({fformat("(A,I5)", "Number of bounding dielectric points=", ndiel),
                  fformat("(A,I5,A)", "which exceeds THAN IPATHDIM =", IPATHDIM, ".")});
    error = true;
  }

  // 9. Stop after every check.
  if (error) error_stop();
}

}  // namespace duvo
