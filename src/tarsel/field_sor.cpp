// Successive over-relaxation of the azimuthal field of one coil set, with the
// absorbing boundary cells and, with the antenna circuit model, the circuit
// coupling after every sweep.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "tarsel/tarsel_state.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "worktarsel.h"

namespace duvo {

namespace {

constexpr int kSweepsPerBlock = 50;
constexpr int kMaxBlocks = 1000;
constexpr float kTolerance = 1.0e-6f;
constexpr int kPassingBlocks = 3;
constexpr int kCircuitFirstTest = 2000;   // no convergence test before this sweep with the circuit model
constexpr int kCircuitLastSweep = 30000;  // no circuit coupling after this sweep
constexpr int kRescaleFrom = 1000;        // first in-iteration rescale of the drive
constexpr int kRescaleEvery = 250;

// Offset of (i, j) in a field array (column-major, i fastest).
constexpr std::ptrdiff_t kRow = FieldArray<float>::stride[1];
constexpr std::ptrdiff_t at(int i, int j) { return (i - kFieldILo) + (j - kFieldJLo) * kRow; }

}  // namespace

float relaxation_factor(int n) {
  if (n <= 2000) return 1.3f;
  return std::max(1.3f - static_cast<float>(n - 2001) * 0.29f / 5000.0f, 1.01f);
}

void sor_sweep(const TarselWork& w, const FieldArray<std::int32_t>& mask, FView<float, 2> er, FView<float, 2> ei,
               const SweepWindow& win, float relax, bool mc) {
  // The field views cover the field-array shape, so one offset serves all.
  float* Er = er.data();
  float* Ei = ei.data();
  const float keep = 1.0f - relax;
  for (int j = win.j0; j <= win.j1; ++j) {
    for (int i = win.i0; i <= win.i1; ++i) {
      const std::ptrdiff_t c = at(i, j);
      if (mask.data()[c] == 0) {
        Er[c] = 0.0f;
        Ei[c] = 0.0f;
        continue;
      }
      const float ce = w.CEFE.data()[c], cw = w.CEFW.data()[c];
      const float cn = w.CEFN.data()[c], cs = w.CEFS.data()[c];
      const float cimag = w.CEFIMAG.data()[c], diag = w.CEFDIAG.data()[c];
      float x =
          cw * Er[c - 1] + ce * Er[c + 1] + cn * Er[c + kRow] + cs * Er[c - kRow] + cimag * Ei[c] + w.SRCEFI.data()[c];
      if (mc) x += w.MCSIN.data()[c];
      const float r = keep * Er[c] + relax * x / diag;
      Er[c] = r;
      float y =
          cw * Ei[c - 1] + ce * Ei[c + 1] + cn * Ei[c + kRow] + cs * Ei[c - kRow] - cimag * r - w.SRCEFR.data()[c];
      if (mc) y -= w.MCCOS.data()[c];
      Ei[c] = keep * Ei[c] + relax * y / diag;
    }
  }
}

float block_change(FView<float, 2> er, FView<float, 2> ei, FieldArray<float>& oldr, FieldArray<float>& oldi,
                   const SweepWindow& win) {
  float d = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const float r = er(i, j), m = ei(i, j);
      const float dr = std::abs(r - oldr(i, j)) / (0.5f * std::abs(r + oldr(i, j)) + 1.0e-10f);
      const float di = std::abs(m - oldi(i, j)) / (0.5f * std::abs(m + oldi(i, j)) + 1.0e-10f);
      d = std::max({d, dr, di});
      oldr(i, j) = r;
      oldi(i, j) = m;
    }
  return d;
}

IterationResult iterate_blocks(bool circuit_model, const std::function<void(int, float)>& sweep,
                               const std::function<float()>& change) {
  int n = 0, passed = 0;
  float d = 0.0f;
  for (int block = 1; block <= kMaxBlocks; ++block) {
    for (int s = 0; s < kSweepsPerBlock; ++s) {
      ++n;
      sweep(n, relaxation_factor(n));
    }
    d = change();
    if (circuit_model && n < kCircuitFirstTest) continue;
    if (d <= kTolerance) {
      if (++passed == kPassingBlocks) break;
    } else {
      passed = 0;  // also a measure that is not a number
    }
  }
  return {n, d};
}

void report_no_convergence(int m, const IterationResult& r) {
  message(Sink::ReportOnly,
          format_lines("(/,/,/,5X,A,I2,A,I6,A,1P,E10.3,A,/,/,/)", "**** TARSEL FOR COIL ", m,
                       " DID NOT CONVERGE AFTER ", r.sweeps, " ITERATIONS WITH DIFMAX=", r.change, " ****"));
}

void solve_coil_set(int m) {
  TarselSaved& s = tarsel_saved;
  TarselWork& w = tarsel_work;
  const Workjexi2& i2 = workjexi2;
  const int coils = std::clamp(i2.ICOILS, 0, 16);
  s.M = m;
  s.AMPSAMP(m) = kSqrt2;
  s.XICUR(m) = 1.0f;
  for (int k = 1; k <= coils; ++k)
    if (workjexi3.NCOILP(k) == m) s.FREQCOIL(m) = static_cast<float>(workjexd1.FREQC(k));
  coil_source(m);
  s.VIN(m) = i2.ITER == 1 ? 1000.0f : std::max(1.0f, s.VINLAST(m));
  const bool circuit_model = workjexi4.ICIRCUIT == 1;
  if (workjexi4.ICIRCUIT > 0 && i2.IRIE < 0 && std::abs(i2.IRIE) < i2.ITER) {
    // The coupling impedance: a resistance of at least 5 ohm and a capacitive
    // reactance of at least 5 ohm.
    for (int k = 1; k <= coils; ++k) {
      std::complex<float>& z = worktarselp1.ZCAPCOIL(k);
      z = {std::max(z.real(), 5.0f), -std::max(std::abs(z.imag()), 5.0f)};
    }
  }

  const SweepWindow win = mesh_window();
  const int i0 = i2.IXZ == 1 && i2.ISYM == 1 ? win.i0 : win.i0 + 1;
  const SweepWindow solved{i0, win.i1, win.j0, win.j1};
  FView<float, 2> er = s.EREF.last(m);
  FView<float, 2> ei = s.EIEF.last(m);
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      w.EOLDR(i, j) = er(i, j);
      w.EOLDI(i, j) = ei(i, j);
    }
  const Worktarseli1& t1 = worktarseli1;
  const int pairs = t1.NABS;
  // A set without coils has no circuit to couple.
  const bool coupled = circuit_model && worktarseli1.NCOILSET(m) > 0;
  int rescale = kRescaleEvery - 1;
  s.ITERSTOT = 0;
  const auto sweep = [&](int n, float relax) {
    s.ITERSTOT = n;
    sor_sweep(w, s.IEFMESH, er, ei, solved, relax, w.FMC != 0);
    for (int p = 1; p <= pairs; ++p) er(t1.IABSDST(p), t1.JABSDST(p)) = er(t1.IABSSRC(p), t1.JABSSRC(p));
    if (!circuit_model || n > kCircuitLastSweep) return;
    const float p_pl = rplasma(s.EREF, s.EIEF, w.SIGR, m);
    if (n >= kRescaleFrom && ++rescale == kRescaleEvery) {
      rescale = 0;
      const float f = drive_rescale_factor(m, p_pl);
      s.VIN(m) = f * s.VIN(m);
      s.XIMAX(m) = f * s.XIMAX(m);
    }
    if (!coupled) return;
    int M = s.M;
    circuit(s.ICOILBOUND, s.ITERSTOT, s.XIMAX(m), s.VIN(m), s.CCDIEL, s.LOLDCAP, s.RPOWER_COIL(m), s.XICOILMAG(m),
            s.RPOWER_MATCH(m), s.FREQCOIL(m), M);
    refresh_coil_source(m);
  };
  const IterationResult r =
      iterate_blocks(circuit_model, sweep, [&] { return block_change(er, ei, w.EOLDR, w.EOLDI, win); });
  s.DIFMAX = r.change;
  if (r.sweeps == kSweepsPerBlock * kMaxBlocks) report_no_convergence(m, r);
  s.VINLAST(m) = s.VIN(m);
  s.XIMAXLAST(m) = s.XIMAX(m);
  s.M = m + 1;
}

}  // namespace duvo
