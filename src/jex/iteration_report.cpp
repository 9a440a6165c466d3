// The iteration report in jex.out (report only): electron density and power
// balance, generator powers of the driven metals, capacitive coil powers,
// power totals, bias-current harmonics, then the window-averaged powers or
// the voltages the power bookkeeping has just adjusted; and the density
// table with the fractional change of every region-average density.
#include "jex/iteration_report.h"
#include "services/checked_count.h"

#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "workcf.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worktarsel.h"

namespace duvo {

namespace {

constexpr double kMHz = 1.0E6;
constexpr int kMaxBiasSamples = 200000;

void out(std::string_view layout, const auto&... values) { write_fmt(kReportUnit, layout, values...); }

// The material code of metal m (blank for an index that names no metal).
std::string_view code(int m) { return m >= 1 && m <= 16 ? workjexc3.CMETAL(m).view() : std::string_view(" "); }

// Block 2: electron density and power deposition.
void power_deposition(float Pn) {
  const JexMain& m = jexmain;
  const std::string_view value_line = "2X,A,1P,E10.3,A";
  std::string layout = "(";
  layout += value_line;
  layout += ",/,2X,A";
  for (int n = 0; n < 3; ++n) (layout += ",/,") += value_line;
  layout += ",/,";
  layout += value_line;
  layout += ",/,2X,A,/,";
  layout += workkini2.NBIASMET == 0 ? "2X,A,1P,E10.3,A)" : "2X,A,A1,A,1P,E10.3,A)";
  const char* kinetic = "   \"KINETIC\" FROM VOK (ISTOCH > 0)   ";
  if (workkini2.NBIASMET == 0) {
    out(layout, " AVERAGE ELECTRON DENSITY            ", workjexr4.XNEINIT, " /cc",
        " INDUCTIVE POWER DEPOSITION:         ", "   NORMALIZATION POWER               ", Pn, " W",
        "   J x E FROM TARSEL                 ", worktarselr3.PJEFLD, " W", "   J x E (COLLISIONAL) FROM KINETICS ",
        m.PJEXTOT, " W", kinetic, m.POWSTOCH, " W", " BIAS POWER DEPOSITION (IRIE.NE.0)   ",
        "   DC BIAS                           ", workchemp1.VDCBIAS(1), " V");
    return;
  }
  const int nbias = checked_count("NBIASMET", workkini2.NBIASMET, 16, "16 bias metals");
  auto bias_code = [&](int b) { return code(workkini2.IBIASMET(b)); };
  out(layout, " AVERAGE ELECTRON DENSITY            ", workjexr4.XNEINIT, " /cc",
      " INDUCTIVE POWER DEPOSITION:         ", "   NORMALIZATION POWER               ", Pn, " W",
      "   J x E FROM TARSEL                 ", worktarselr3.PJEFLD, " W", "   J x E (COLLISIONAL) FROM KINETICS ",
      m.PJEXTOT, " W", kinetic, m.POWSTOCH, " W", " BIAS POWER DEPOSITION (IRIE.NE.0)   ", "   DC BIAS (METAL ",
      bias_code(1), ")                 ", workchemp1.VDCBIAS(1), " V");
  for (int b = 2; b <= nbias; ++b) {
    out("(2X,A,A1,A,1P,E10.3,A)", "           (METAL ", bias_code(b), ")                 ", workchemp1.VDCBIAS(b), " V");
  }
}

// Block 3: generator powers of the RF-driven metals.
void generator_powers(int metals) {
  const Workjexi2& i2 = workjexi2;
  const Workjexd1& d1 = workjexd1;
  const Workjexr6& r6 = workjexr6;
  const char* header = "   GENERATOR POWER FOR BIASED METALS";
  auto material_line = [&](int m) {
    out("(2X,A,A1,A,1P,E10.3,A)", "                    MATERIAL=", code(m), "  ", workcfelectrode.PMETAL(m), " W");
  };
  if (workjexi4.IRFPOW == 0) {
    out("(2X,A)", header);
    for (int m = 1; m <= metals; ++m) {
      if (workjexi1.IRFMETAL(m) != 1) continue;
      material_line(m);
      const int custom = i2.ICUSTOM(m);
      if (custom != -111 && custom != -222) continue;
      out("(2X,A,/,8X,A)",
          custom == -111 ? "   DUAL-RF ON SAME ELECTRODE, POWER FOR EACH FREQ"
                         : "   TRI-RF ON SAME ELECTRODE, POWER FOR EACH FREQ",
          "  MATERIAL        Freq (MHz)      POWER (W)");
      const char* freq_line = "(15X,A1,6X,1P,E12.4,4X,1P,E10.3)";
      if (custom == -222) out(freq_line, code(m), d1.FREQM_3(m) / kMHz, d1.PHARM_3(m));
      out(freq_line, code(m), d1.FREQM_2(m) / kMHz, d1.PHARM_2(m));
      out(freq_line, code(m), d1.FREQM(m) / kMHz, d1.PHARM_1(m));
    }
  } else if (workjexr5.RFPNORM == 0.0f) {
    out("(2X,A)", header);
    const char* freq_line = "(2X,A,A1,A,F5.1,A,1P,E10.2,A,1P,E10.2,A)";
    const char* norm_line = "(2X,A,A1,A,1P,E10.2,A,1P,E10.2,A)";
    for (int m = 1; m <= metals; ++m) {
      if (workjexi1.IRFMETAL(m) != 1) continue;
      const int custom = i2.ICUSTOM(m);
      if (custom == -111 || custom == -222) {
        if (custom == -222)
          out(freq_line, "    MATL(MHz)=", code(m), "(", d1.FREQM_3(m) / kMHz, ")", d1.PHARM_3(m), " W (NRM PWR",
              r6.RFPNORMA_3(m), " W)");
        out(freq_line, "    MATL(MHz)=", code(m), "(", d1.FREQM_2(m) / kMHz, ")", d1.PHARM_2(m), " W (NRM PWR",
            r6.RFPNORMA_2(m), " W)");
        out(freq_line, "    MATL(MHz)=", code(m), "(", d1.FREQM(m) / kMHz, ")", d1.PHARM_1(m), " W (NRM PWR",
            r6.RFPNORMA(m), " W)");
      } else {
        out(norm_line, "    MATERIAL=", code(m), " ", workcfelectrode.PMETAL(m), " W (NORM PWR", r6.RFPNORMA(m), " W)");
      }
    }
    if (i2.IVDC_ELEC != 0) {
      out("(2X,A)", "    DC-POWER");
      out(norm_line, "    MATERIAL=", code(i2.IVDC_ELEC), " ", workchemp1.EDCACC, " W (NORM PWR", d1.VDC_POWER0, " W)");
    }
  } else {
    out("(2X,A,1P,E10.3,A)", "   NORMALIZATION POWER               ", workjexr5.RFPNORM, " W");
    out("(2X,A)", header);
    for (int m = 1; m <= metals; ++m) {
      if (workjexi1.IRFMETAL(m) == 1) material_line(m);
    }
  }
}

// Block 4: capacitive power of the inductive coils, per coil set (the sum
// over the set's coils that the fluid module's end of call forms) and per
// coil.
void capacitive_coil_powers() {
  const Workjexi2& i2 = workjexi2;
  const int sets = checked_count("ICOILP", i2.ICOILP, ICOILPDIM, "ICOILPDIM");
  const int coils = checked_count("ICOILS", i2.ICOILS, 16, "16 coils");
  const auto& P = worktarseld1.PCAPKIN;
  if (sets == 1) {
    out("(2X,A,/,2X,A,1P,E10.3,A)", "   CAPACITIVE POWER FOR INDUCTIVE COILS", "   (Total=", P(1), " W )");
    for (int i = 1; i <= coils; ++i) out("(3X,A10,1X,1P,E10.3,A)", workjexc3.CCOIL(i), workcfelectrode.PCAPCOIL(i), ",");
    return;
  }
  out("(2X,A,/,2X,A)", "   CAPACITIVE POWER FOR INDUCTIVE COIL SETS", "   COIL SET       POWER (W)");
  for (int s = 1; s <= sets; ++s) out("(8X,I2,5X,1P,E10.3)", s, P(s));
  for (int i = 1; i <= coils; ++i) {
    out("(2X,A,A1,A,I2,A,1P,E10.3,A)", "    COIL=", workjexc3.CCOIL(i), ", COIL SET=", workjexi3.NCOILP(i), ":  ",
        workcfelectrode.PCAPCOIL(i), " W");
  }
}

// Block 5: power totals.
void power_totals() {
  const JexMain& m = jexmain;
  const Workjexr4& r4 = workjexr4;
  // The RMS current of coil set 1's largest coil: from the field's
  // normalisation without the circuit model, from the circuit's solution
  // with it (the circuit report prints its amplitude).
  const int circuit = workjexi4.ICIRCUIT;
  const float coil_current = circuit == 0 || circuit == 1 ? workjexr5.XICOIL_SAVE : 0.0f;
  const char* coil_label =
      circuit == 1 ? " COIL CURRENT RMS (ICIRCUIT=1)       " : " COIL CURRENT (ICIRCUIT=0)           ";
  out("(2X,A,1P,E10.3,A,/,2X,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,"
      "2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/,2X,A,1P,E10.3,A,/)",
      "   (J x E FROM KINETICS--DISREGARD   ", r4.PJEKIN, " W)", " TOTAL POWER DEPOSITION              ",
      "   J x E + GENERATOR                 ", worktarselr3.PJEFLD + r4.PGENTOT, " W", "   J x E (COLLISIONAL) + GENERATOR   ",
      m.PJEXTOT + r4.PGENTOT, " W", "   \"KINETIC\" FROM VOK (ISTOCH > 0)   ", m.POWSTOCHT, " W",
      "   (J x E TOTAL--DISREGARD           ", m.PTOTAL, " W)", "   AVERAGE                           ", m.PAVE1,
      " W/cc", " Power into electrons (ABS(IRIE)>0   ", r4.PJEKINT, " W", coil_label, coil_current, " A");
}

// Block 6: amplitude and phase of every harmonic of the bias currents, in
// total (electrode 0) and per recorded material.
void bias_current_harmonics() {
  const int unique = checked_count("IFREQ_UNIQUE", work_maxwellcur.IFREQ_UNIQUE, NHARDIM, "NHARDIM");
  const char* columns = "Freq (MHz)  Harmonic    Amps        Phase (Deg)";
  auto harmonics = [&](int e) {
    for (int u = 1; u <= unique; ++u) {
      out("(6X,1P,E12.4,5X,I1,6X,1P,2E12.4)", work_maxwellcur.FREQ_UNIQUE(u) / kMHz, 1, work_maxwellcur.CURAMP(1, u, e),
          work_maxwellcur.CURPHASE(1, u, e) * 360.0);
      for (int h = 2; h <= NHARDIM; ++h)
        out("(18X,5X,I1,6X,1P,2E12.4)", h, work_maxwellcur.CURAMP(h, u, e), work_maxwellcur.CURPHASE(h, u, e) * 360.0);
    }
  };
  out("(/,5X,A,/,10X,A)", "Amplitude and Phases of total bias currents:", columns);
  harmonics(0);
  int recorded = 0;
  for (int k = 1; k <= IMATERIALDIM; ++k) recorded += workchemp1.IBIASMAT(k) != 0;
  if (recorded <= 1) return;
  out("(/,5X,A,/,10X,A)", "Amplitude and Phases of currents for individual metals:", columns);
  for (int k = 1; k <= IMATERIALDIM; ++k) {
    if (workchemp1.IBIASMAT(k) == 0) continue;
    out("(6X,A,A1)", "Material=", workjexc3.CMATSA(k));
    harmonics(k);
  }
}

// Block 7: the window-averaged powers, or the voltages just adjusted.
void averages_or_adjustments(int metals) {
  const Workjexi2& i2 = workjexi2;
  const Workjexi4& i4 = workjexi4;
  const Workjexd1& d1 = workjexd1;
  const Workjexr6& r6 = workjexr6;
  const float period = static_cast<float>(i4.IRFPOW_AVE) * workjexr5.DTPOS;
  if (i4.IRFPOW_ADJUSTED == 0 && i4.IRFPOW_READY == 1 && i4.IRFPOW_AVE != 1) {
    out("(/,5X,A,I4,A,1P,E10.3,A,/,5X,A)", "POWER (AVERAGING PERIOD: ITERATIONS=", i4.IRFPOW_AVE, ", TIME=", period,
        " s)", "MATERIAL          POWER (W)");
    const char* freq_line = "(8X,A1,A,F5.1,A,2X,1P,E10.3)";
    for (int m = 1; m <= metals; ++m) {
      if (workjexi1.IRFMETAL(m) != 1) continue;
      const int custom = i2.ICUSTOM(m);
      if (custom == -111 || custom == -222) {
        if (custom == -222) out(freq_line, code(m), "(", d1.FREQM_3(m) / kMHz, " MHz)", d1.PHARM_3_AVE(m));
        out(freq_line, code(m), "(", d1.FREQM_2(m) / kMHz, " MHz)", d1.PHARM_2_AVE(m));
        out(freq_line, code(m), "(", d1.FREQM(m) / kMHz, " MHz)", d1.PHARM_1_AVE(m));
      } else {
        out("(8X,A1,12X,1P,E10.3)", code(m), d1.PMETAL_AVE(m));
      }
    }
    if (i2.IVDC_ELEC != 0) {
      out("(2X,A)", "    DC-POWER");
      out("(8X,A1,12X,1P,E10.3)", code(i2.IVDC_ELEC), d1.PDC_AVE);
    }
  } else if (i4.IRFPOW_ADJUSTED == 1) {
    const char* columns = "MATERIAL  FREQ(MHZ)   VRF (V)    DELTA-VRF (V)   POWER (W)";
    if (i4.IRFPOW_AVE == 1) {
      out("(/,5X,A,/,5X,A)", "ADJUSTED VOLTAGES TO MATCH RFPNORM FOR...", columns);
    } else {
      out("(/,5X,A,/,5X,A,I4,A,1P,E10.3,A,/,5X,A)", "ADJUSTED VOLTAGES TO MATCH RFPNORM",
          "(AVERAGING PERIOD: ITERATIONS=", i4.IRFPOW_AVE, ", TIME=", period, " s)...", columns);
    }
    const char* line = "(8X,A1,4X,1P,E10.3,2X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)";
    for (int m = 1; m <= metals; ++m) {
      if (workjexi1.IRFMETAL(m) != 1 || !(r6.VCHANGE(m) > 1.0E-5f)) continue;
      const int custom = i2.ICUSTOM(m);
      if (custom == -111 && r6.VCHANGE_2(m) > 1.0E-5f) {
        out("(5X,A)", "DUAL FREQ ON SAME ELECTRODE");
        out(line, code(m), d1.FREQM_2(m) / kMHz, d1.VRFM_2(m), r6.DELTAVRF_2(m), d1.PHARM_2_AVE(m));
        out(line, code(m), d1.FREQM(m) / kMHz, d1.VRFM(m), r6.DELTAVRF(m), d1.PHARM_1_AVE(m));
      } else if (custom == -222) {
        out("(5X,A)", "TRI FREQ ON SAME ELECTRODE");
        out(line, code(m), d1.FREQM_3(m) / kMHz, d1.VRFM_3(m), r6.DELTAVRF_3(m), d1.PHARM_3_AVE(m));
        out(line, code(m), d1.FREQM_2(m) / kMHz, d1.VRFM_2(m), r6.DELTAVRF_2(m), d1.PHARM_2_AVE(m));
        out(line, code(m), d1.FREQM(m) / kMHz, d1.VRFM(m), r6.DELTAVRF(m), d1.PHARM_1_AVE(m));
      } else {
        out(line, code(m), d1.FREQM(m) / kMHz, d1.VRFM(m), r6.DELTAVRF(m), d1.PMETAL_AVE(m));
      }
    }
    if (i2.IVDC_ELEC != 0) {
      out("(5X,A)", "DC-ADJUSTMENT");
      out("(8X,A1,16X,1P,E10.3,2X,1P,E10.3,4X,1P,E10.3)", code(i2.IVDC_ELEC), d1.VDC_APPLIED, r6.DELTAVRF(0), d1.PDC_AVE);
    }
  }
}

}  // namespace

float fractional_change(int r, int k) {
  const int current = workcfdiag.IDENSLOT == 1 ? 1 : 2;
  const int other = current == 1 ? 2 : 1;
  const float n = workcfdiag.DENAVEREG(current, r, k);
  const float p = workcfdiag.DENAVEREG(other, r, k);
  return (n - p) / (0.5f * (n + p) + 100.0f);
}

void iteration_report() {
  const Workjexi2& i2 = workjexi2;
  const int metals = checked_count("IMETALS", i2.IMETALS, 16, "16 metals");
  const int sets = checked_count("ICOILP", i2.ICOILP, ICOILPDIM, "ICOILPDIM");

  float Pn = 0.0f;
  if (i2.ICOILP == 1) {
    Pn = workjexr5.PWRNORM(1) * worktarselr3.DEPFAC(1);
  } else {
    for (int s = 1; s <= sets; ++s) Pn += workjexr5.PWRNORM(s) * worktarselr3.DEPFAC(s);
  }
  power_deposition(Pn);
  generator_powers(metals);
  if (i2.IRIE < 0 && i2.ITER >= std::abs(i2.IRIE)) capacitive_coil_powers();
  power_totals();
  if (0 < i2.IRIE && i2.IRIE <= i2.ITER && workchemp1.NBIASPTS <= kMaxBiasSamples) bias_current_harmonics();
  averages_or_adjustments(metals);
}

void density_table() {
  const Workjexi2& i2 = workjexi2;
  const int current = workcfdiag.IDENSLOT == 1 ? 1 : 2;
  jexmain.IOTHER = current == 1 ? 2 : 1;
  const int other = jexmain.IOTHER;
  const int regions = checked_count("IREGIONS", i2.IREGIONS, IREGIONDIM, "IREGIONDIM");
  const int species = checked_count("ISNUM", workjexi4.ISNUM, ISPECDIM, "ISPECDIM");
  out("(/,5X,A,/,5X,A,/,/,15X,A,/)", "DENSITY,FRACTIONAL CHANGE/ITERATION",
      "(WARNING: LOCAL VALUE SUBJECT TO RF VARIATION)", "REACTOR AVERAGE             AT MAX VARYING LOCATION");
  const auto& rnode = workjexr2.RNODE;
  const auto& znode = workjexr2.ZNODE;
  for (int r = 1; r <= regions; ++r) {
    if (i2.IREGIONS > 1) out("(5X,A,I2)", "REGION =", r);
    for (int k = 1; k <= species; ++k) {
      const int i = workcfdiag.IDENMAXLOC(1, other, r, k);
      const int j = workcfdiag.IDENMAXLOC(2, other, r, k);
      const float rr = (i >= rnode.lo[0] && i <= rnode.hi[0]) ? rnode(i) : 0.0f;
      const float zz = (j >= znode.lo[0] && j <= znode.hi[0]) ? znode(j) : 0.0f;
      out("(3X,A10,1X,1P,E10.3,A,1P,E10.3,A,0P,F5.2,A,0P,F5.2,A,1P,E10.3,A,1P,E10.3)", workjexc1.SPNAME(k),
          workcfdiag.DENAVEREG(current, r, k), ",", fractional_change(r, k), "   (R,Z=", rr, ",", zz, ") ",
          workcfdiag.DENLOCAL(current, r, k), ",", workcfdiag.FRACLOCAL(r, k));
    }
    // Photon densities are kept in units of their scale (1E20 /cc).
    for (int k = 1; k <= species; ++k)
      if (workjexr1.SPSCALE(k) > 1.0f)
        out("(3X,A10,A,1P,E8.1,A)", workjexc1.SPNAME(k), " DENSITIES ABOVE IN UNITS OF", workjexr1.SPSCALE(k), " /cc");
  }
}

}  // namespace duvo
