// The one definition of each global state block of the main module and of the
// blocks it shares with the circuit, controller and ion Monte Carlo modules.
// They live in their own library so that every module can link them without
// linking the main program.
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjex.h"

namespace duvo {

Workjexi1 workjexi1;
Workjexi2 workjexi2;
Workjexi3 workjexi3;
Workjexi4 workjexi4;
Workjexi5 workjexi5;
Workjexi7 workjexi7;
Workjexi10 workjexi10;
Workjexr1 workjexr1;
Workjexr2 workjexr2;
Workjexr4 workjexr4;
Workjexr5 workjexr5;
Workjexr6 workjexr6;
Workjexr7 workjexr7;
Workjexr8 workjexr8;
Workjexd1 workjexd1;
Workjexd2 workjexd2;
Workjexd8 workjexd8;
Workjexc1 workjexc1;
Workjexc2 workjexc2;
Workjexc3 workjexc3;
Workjexc5 workjexc5;
Workjexc8 workjexc8;
Workjexpc workjexpc;
Workcsi1 workcsi1;
Workcsd1 workcsd1;
Workcsc1 workcsc1;
Workconi1 workconi1;
Workcond1 workcond1;
Workconc1 workconc1;
Workiivok1 workiivok1;
Workiivok2 workiivok2;
Workiivok3 workiivok3;
Workiivok4 workiivok4;

}  // namespace duvo
