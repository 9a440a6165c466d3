// The inductive RF field solver of one outer iteration: the azimuthal field
// that the antenna coils induce, one complex field per coil set, the power it
// deposits, the scaling of each coil set to its requested power, the antenna
// circuit with its matching network, and their reports.
#include "tarsel/tarsel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "tarsel/tarsel_state.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "worktarsel.h"

namespace duvo {

SweepWindow mesh_window() {
  const Workjexi2& i2 = workjexi2;
  if (i2.IRMIN < 0 || i2.IRMAX > kRfIHi || i2.IZMIN < kRfJLo || i2.IZMAX > kRfJHi) {
    message(Sink::TerminalFirst,
            {"", "     **** ERROR ****",
             fformat("(5X,A,I4,A,I4,A,I4,A,I4,A)", "The mesh extents (", i2.IRMIN, ":", i2.IRMAX, ",", i2.IZMIN, ":",
                     i2.IZMAX, ")"),
             fformat("(5X,A,I3,A,I3,A,I3,A)", "exceed the RF field arrays (0:", kRfIHi, ",", kRfJLo, ":", kRfJHi, ")."),
             ""});
    error_stop();
  }
  return {i2.IRMIN, i2.IRMAX, i2.IZMIN, i2.IZMAX};
}

// Coil-circuit set-up of the call: inductance and winding order, feeding from
// the far end, the start of the plasma load, the coil-boundary coupling.
void coil_circuit_setup() {
  TarselSaved& s = tarsel_saved;
  Worktarseli1& t = worktarseli1;
  const Workjexi2& i2 = workjexi2;
  const int sets = std::clamp(i2.ICOILP, 0, ICOILPDIM);
  inductance();
  for (int m = 1; m <= sets; ++m) {
    const int n = std::clamp(t.NCOILSET(m), 0, kCoilOrderDim);
    if (workjexi4.ISIDEPOWER(m) == 1 && n > 0)
      for (int p = 1; p <= n / 2; ++p) std::swap(t.ICOILORDER(p, m), t.ICOILORDER(n + 1 - p, m));
  }
  const float gas = gas_density();
  for (int m = 1; m <= sets; ++m) {
    worktarselr5.RPLASMA(m) = 0.0f;
    worktarselr5.AVECOLF(m) = 1.0e-7f * gas;
  }
  const int start = std::abs(i2.IRIE);
  if (i2.IKINETICS == 1 && i2.IRIE < 0) {
    if (i2.ITER >= start) coilbound();
    s.ICOILBOUND = i2.ITER > start ? 1 : 0;
  } else {
    s.ICOILBOUND = 0;
  }
}

void tarsel() {
  trace_call("tarsel");
  TarselSaved& s = tarsel_saved;
  Workjexi2& i2 = workjexi2;
  const int sets = std::clamp(i2.ICOILP, 0, ICOILPDIM);
  const int coils = std::clamp(i2.ICOILS, 0, 16);

  std::memset(static_cast<void*>(&tarsel_work), 0, sizeof(TarselWork));
  s.LOLDCAP = 0;
  for (int m = 1; m <= sets; ++m) s.RPOWER_COIL(m) = s.RPOWER_MATCH(m) = 0.0f;
  if (i2.ITER == 1) worktarselr5.PCAPAVE.fill(0.0f);
  if (i2.IPWRNORM_CIR == 1 && i2.ITER >= 2 && i2.IRIE < 0 && std::abs(i2.IRIE) < i2.ITER) capacitive_power_limit();
  coil_pulse_factors();
  if (i2.ICOILP > 1 && i2.ITER == 1 && workjexi4.IVOK == 1 && i2.IJEVOK != 0) {
    // The Monte Carlo current correction is for one coil set.
    i2.IJEVOK = 0;
    i2.IJEVOK_AVE = 0;
    message(Sink::TerminalFirst, {"", "     *** ICOILP > 1: SETTING IJEVOK = 0. ***", ""});
  }
  find_absorb();
  for (int k = 1; k <= 16; ++k) worktarselr7.PHASEC4(k) = static_cast<float>(workjexd1.PHASEC(k));
  float freq = 0.0f;
  for (int k = 1; k <= coils; ++k) freq = std::max(freq, static_cast<float>(workjexd1.FREQC(k)));
  worktarselr3.FREQRF = coils >= 1 ? freq : 0.0f;
  tarsel_work.FMC = i2.ITER >= i2.IJEVOK && i2.IJEVOK != 0 && workjexi4.IVOK == 1 ? 1 : 0;
  if (workjexi4.ICIRCUIT == 1) coil_circuit_setup();
  field_setup();

  for (int m = 1; m <= sets; ++m) solve_coil_set(m);
  if (i2.ISTOCH == 2 && i2.ITER >= 3) stochastic_sums();
  for (int m = 1; m <= sets; ++m) {
    field_amplitude_phase(m);
    deposit_and_normalise(m);
    if (workjexi4.ICIRCUIT == 1) circuit_report(m);
    rf_magnetic_field(m);
  }
  circuit_matching_teckin();
  power_totals();
  if (i2.ITER > 1 && (workjexi4.IVOK != 1 || i2.IJEVOK == 0 || i2.ITER < i2.IJEVOK)) ecurrent(s.OMEGA);
  if (!(i2.ISTOCH == 2 && i2.ITER >= 3)) s.POWSTOCH = s.POWPLASMA1 = 0.0f;
}

}  // namespace duvo
