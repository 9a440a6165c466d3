// The table path of the electron energy module: per outer iteration, the
// per-cell electron quantities of the fluid model from the electron rate
// tables.
#include "quenor/quenor.h"

#include <algorithm>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "quenor/boltzmann_solver.h"
#include "quenor/table_rates.h"
#include "vok/electron_setup.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workquenor.h"
#include "workvok.h"

namespace duvo {

namespace {

// Tables must exist before any lookup: the solver or the rate table file
// builds them. With IBOLTZ < -1 neither ever runs.
void require_tables() {
  if (quenorworki.IENBOLTZ >= 1) return;
  stop_with_message(Sink::ReportFirst,
                    format_lines("(/,/,5X,A,/,5X,A,I5,A,/,5X,A)", "***** ERROR *****", "IVOK = -1 and IBOLTZ =",
                                 workjexi2.IBOLTZ, ": no electron rate tables are built",
                                 "(IBOLTZ > 0 or -1 runs the Boltzmann solver, 0 reads boltz.rates)."));
}

// Every reaction whose rate comes from the tables must have its column.
void require_table_reactions() {
  const Quenorworki& qi = quenorworki;
  for (int r = 1; r <= reaction_count(); ++r) {
    if (workjexd1.RATEA(r) != 0.0) continue;
    const int number = workjexi1.ISPECNUM(r);
    bool found = false;
    for (int k = 1; k <= qi.IRSBOLTZ && !found; ++k) found = qi.ISPBOLTZ(k) == number;
    if (!found)
      stop_with_message(Sink::ReportFirst,
                        format_lines("(/,5X,A,/,5X,A,I5,A,/,5X,A,I5,A,/,5X,A)", "***** ERROR *****", "Reaction number",
                                     r, " in jex.dat has RC=0 and the ", "electron impact special number ", number,
                                     " cannot be found", "in the Derivuzad data base."));
  }
}

}  // namespace

void quenor(DensityCopyArray& DENS) {
  trace_call("quenor");
  Workjexi2& i2 = workjexi2;

  zeroglobal_vok();
  begin_boltzmann_setup(std::max(static_cast<double>(floor_field_frequency()), workjexd1.FREQ));

  valint1();
  valint_boltz(DENS);
  check_for_super();
  crossx_boltz();

  if (i2.ITEVOK == 1) sorfactors_boltz();
  if (i2.IBOLTZ == 0) rdaray_boltz();
  require_tables();
  require_table_reactions();

  // Tables built or read in this iteration take the Arrhenius-form reactions
  // once; tables kept from an earlier iteration already hold them.
  const bool refreshed = i2.IBOLTZ == 0 || i2.IBOLTZ == -1 || (i2.IBOLTZ > 0 && i2.ITER <= i2.IBOLTZ);
  if (i2.ITER == 1) {
    correct_for_arrenius(1);
    if (refreshed) correct_for_arrenius(2);
    firstiter_boltz();
  } else {
    if (refreshed) correct_for_arrenius(2);
    if (i2.ITEVOK == 0) {
      colrate_boltz();
    } else if (i2.ITEVOK == 1) {
      sorte_boltz();
    }
    // The fluid chemistry reads the rates of these two paths from RATEE;
    // with ITEVOK = 2 its own electron energy equation fills RATEE.
    if (i2.ITEVOK == 0 || i2.ITEVOK == 1) hand_over_electron_rates();
  }

  if ((i2.NERG != 0 && i2.ITER >= i2.NERG) || (i2.IERG != 0 && i2.ITER >= i2.IERG)) colfheat_boltz();
}

}  // namespace duvo
