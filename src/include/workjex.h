// All state blocks of the main module: one header per block (workjexi1.h,
// workjexr2.h, ...) and the sizes they share (workjex_limits.h). A source
// includes the block headers it uses; this header includes them all, for the
// sources that read every block (the option catalogue, the definitions).
#pragma once

#include "workjex_limits.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexc5.h"
#include "workjexc8.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexd8.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexi7.h"
#include "workjexpc.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr7.h"
#include "workjexr8.h"
