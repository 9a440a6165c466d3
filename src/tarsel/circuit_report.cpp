// The plasma load that the coil circuit sees (resistance and mean collision
// frequency of the plasma current), the coil circuit report of each coil set
// on jex.out, and the per-iteration history of the circuit.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "worktarsel.h"

namespace duvo {

float rplasma(const FieldSetArray<float>& ER, const FieldSetArray<float>& EI, const FieldArray<float>& SIG, int K) {
  const SweepWindow win = mesh_window();
  const Workjexr2& r2 = workjexr2;
  float SA = 1.0e-30f, SB = 1.0e-30f, SP = 1.0e-20f, SI = 1.0e-15f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const float e = std::sqrt(ER(i, j, K) * ER(i, j, K) + EI(i, j, K) * EI(i, j, K));
      const float s = SIG(i, j);
      SA += std::abs(s * e);
      SB += std::abs(s * e) * worktarselr1.COLFREQ(i, j);
      SP += s * e * e * r2.VOLC(i, j);
      SI += s * e * r2.DRC(i) * r2.DZC(j);
    }
  Worktarselr5& t5 = worktarselr5;
  const float irms = SI / kSqrt2;
  t5.RPLASMA(K) = 0.5f * (0.5f * SP / (irms * irms) + t5.RPLASMA(K));
  t5.AVECOLF(K) = 0.5f * (SB / SA + t5.AVECOLF(K));
  return 0.5f * SP;
}

namespace {

// The powers of coil set k after the normalisation, all at the normalised
// drive (the circuit solved the set at the drive before it, so its powers
// scale with the square of the field's scale factor): what the field puts
// into the plasma, the capacitive power of the coils, the resistive losses
// of the antenna and of the matchbox. Their sum is what the generator
// delivers into the matchbox; of its forward power the fraction REFLCOEF
// comes back.
struct CircuitPowers {
  float inductive, capacitive, antenna, matchbox;
  float delivered, forward, reflected;
};
CircuitPowers circuit_powers(int k) {
  const TarselSaved& s = tarsel_saved;
  const float S = s.XNORM(k) * s.XNORM(k);
  CircuitPowers p{};
  p.inductive = s.PFIELD(k);
  p.capacitive = S * worktarselr5.PCAPAVE(k);
  p.antenna = S * s.RPOWER_COIL(k);
  p.matchbox = S * s.RPOWER_MATCH(k);
  p.delivered = p.inductive + p.capacitive + p.antenna + p.matchbox;
  // A network that reflects (nearly) all takes a forward power without bound;
  // it is shown as if a millionth came through.
  const float through = std::max(1.0f - worktarselr5.REFLCOEF(k), 1.0e-6f);
  p.forward = p.delivered / through;
  p.reflected = p.forward - p.delivered;
  return p;
}

// The largest coil current amplitude of set k after the normalisation (A).
float set_coil_current(int k) {
  float current = 0.0f;
  for (int p = 1; p <= std::clamp(worktarseli1.NCOILSET(k), 0, kCoilOrderDim); ++p)
    current = std::max(current, worktarselr7.ICOILC(std::clamp(worktarseli1.ICOILORDER(p, k), 1, 16)));
  return current;
}

}  // namespace

void store_history(int k) {
  const int n = workjexi2.ITER;
  if (n < 1 || n > kHistoryDim) return;  // the history holds the first 2000 iterations
  Worktarselr5& t5 = worktarselr5;
  const TarselSaved& s = tarsel_saved;
  const CircuitPowers p = circuit_powers(k);
  t5.HPWRNORM(n, k) = workjexr5.PWRNORM(k) * t5.PULSEFAC(k);
  t5.HZTOTR(n, k) = worktarselp1.ZTOTL(k).real();
  t5.HZTOTI(n, k) = worktarselp1.ZTOTL(k).imag();
  t5.HCINP(n, k) = t5.CPAREQ(k);
  t5.HDEPPOW(n, k) = p.delivered;
  t5.HCINS(n, k) = t5.CSEREQ(k);
  t5.HREFLECT(n, k) = t5.REFLCOEF(k);
  t5.HREFPOW(n, k) = p.reflected;
  t5.HICOIL(n, k) = set_coil_current(k);
  if (workjexi4.IMATCH_FREQ(k) > 0) t5.HFREQ(n, k) = t5.FREQMATCH(k);
  if (workjexi2.IRIE < 0) {
    t5.HZCAPR(n, k) = s.ZCOILCAP_TOT(k).real();
    t5.HZCAPI(n, k) = s.ZCOILCAP_TOT(k).imag();
    t5.HPOWIND(n, k) = p.inductive;
    t5.HPOWCAP(n, k) = p.capacitive;
    t5.HPOWRESANT(n, k) = p.antenna;
    t5.HPOWRESMATCH(n, k) = p.matchbox;
  }
}

void circuit_report(int k) {
  TarselSaved& s = tarsel_saved;
  const Worktarselr5& t5 = worktarselr5;
  const Workjexi2& i2 = workjexi2;
  const int nset = std::clamp(worktarseli1.NCOILSET(k), 0, kCoilOrderDim);
  const auto coil = [&](int p) { return std::clamp(worktarseli1.ICOILORDER(p, k), 1, 16); };
  std::vector<std::string> l;
  const auto add = [&](const std::vector<std::string>& more) { l.insert(l.end(), more.begin(), more.end()); };
  const CircuitPowers pw = circuit_powers(k);
  if (k == 1) add(format_lines("(/,2X,A,I4,A)", "CIRCUIT VALUES (ITERATION=", i2.ITER, ")"));
  add(format_lines("(/,2X,A,I4,/)", "COILSET=", k));
  add(format_lines("(5X,A,1P,E10.3,A)", "COIL RESISTIVE POWER=", pw.antenna, " W"));
  add(format_lines("(5X,A,A)", "COIL        CAPACITANCE    VOLTAGE    PHASEV/2PI    ", "CURRENT      PHASE/2PI"));
  for (int p = 1; p <= nset; ++p) {
    const int n = coil(p);
    add(format_lines("(1X,I3,A,A10,1P,5E13.3)", p, " ", workjexc3.CCOIL(n), s.CCDIEL(n, k), workjexd1.VRFCOIL(n),
                     workjexd1.PHASEC(n), worktarselr7.ICOILC(n), worktarselr7.PHASEC4(n)));
  }
  if (s.ICOILBOUND != 0 && i2.ITER > std::abs(i2.IRIE)) {
    // The coils' coupling impedances in parallel; none without coils.
    std::complex<float> Y = 0.0f;
    for (int p = 1; p <= nset; ++p)
      Y += std::complex<float>(
          1.0 / (std::complex<double>(worktarselp1.ZCAPCOIL(coil(p))) + std::complex<double>(1.0e-30, 1.0e-30)));
    s.ZCOILCAP_TOT(k) =
        Y == std::complex<float>(0.0f) ? std::complex<float>(0.0f) : std::complex<float>(1.0 / std::complex<double>(Y));
    add(format_lines("(/,5X,A,/,5X,A)", "COIL COUPLING IMPEDANCE FROM KIN (LAST ITERATION)",
                     "     COIL     REAL(Z)      IMAG(Z)"));
    add(format_lines("(5X,A,1P,E13.3,A,E13.3,A)", "    Total ", s.ZCOILCAP_TOT(k).real(), " , ",
                     s.ZCOILCAP_TOT(k).imag(), " Ohm"));
    for (int p = 1; p <= nset; ++p) {
      const int n = coil(p);
      add(format_lines("(1X,I3,A,A10,1P,E13.3,A,E13.3,A)", p, " ", workjexc3.CCOIL(n), worktarselp1.ZCAPCOIL(n).real(),
                       " , ", worktarselp1.ZCAPCOIL(n).imag(), " Ohm"));
    }
  }
  store_history(k);
  l.emplace_back();
  const auto line = [&](const char* label, float v, const char* unit) {
    add(format_lines("(5X,A,1P,E12.3,A)", label, v, unit));
  };
  line("PLASMA RESISTANCE=        ", t5.RPLASMA(k), " OHMS");
  line("AVE COLF FREQ=            ", t5.AVECOLF(k), " 1/S");
  line("COIL CURRENT=             ", set_coil_current(k), " A");
  l.emplace_back("     MATCHBOX CONDITIONS:");
  line("  POWER REFLECTION COEFFICIENT= ", t5.REFLCOEF(k), "");
  line("  EQUIVALENT PARALLEL CAP=      ", t5.CPAREQ(k), " F");
  line("  EQUIVALNET SERIES CAP=        ", t5.CSEREQ(k), " F");
  line("Total Power =                   ", pw.forward, " W");
  line("  Deposited Power =             ", pw.delivered, " W");
  line("  Reflected Power =             ", pw.reflected, " W");
  line("  Inductive Power =             ", pw.inductive, " W");
  line("  Capacitive Power =            ", pw.capacitive, " W");
  line("  Resistive Power (Antenna) =   ", pw.antenna, " W");
  line("  Resistive Power (Match Box) = ", pw.matchbox, " W");
  l.emplace_back();
  message(Sink::ReportOnly, l);
}

}  // namespace duvo
