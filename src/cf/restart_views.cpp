#include "cf/restart_views.h"

namespace duvo {

CfRestartViews cf_restart_views() {
  return {workfluidcircuit.FLUXR,
          workfluidcircuit.FLUXZ,
          workpotential.RHO,
          workpotential.RHOSRC,
          workpotential.EFR,
          workpotential.EFZ,
          work_eimplicitr.QSURF,
          workglobal.TEKIN,
          workglobal.COLFKIN,
          workglobal.DENAVE,
          workglobal.FLUXRH,
          workglobal.FLUXZH,
          workglobal.FLUXRAVE,
          workglobal.FLUXZAVE,
          workkind1.REGFLOW,
          workkind2.PHI,
          workkind2.ER,
          workkind2.EZ,
          workkind3.TGASKIN,
          workkind3.TIONKIN,
          workkind3.TCELLMAT,
          workcfcharged.EWALL,
          workcfcharged.VSHDROP,
          workcffields.ERPHASE,
          workcffields.EZPHASE,
          workcffields.SHEATHPOTW,
          workcfloop.INV1,
          workcfgas.TIMEKIN,
          workcfgas.TSPEC};
}

}  // namespace duvo
