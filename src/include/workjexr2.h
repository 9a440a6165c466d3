// State block workjexr2 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// 32-bit real options and the deck tables
struct Workjexr2 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<float, 1, ISIFTRDIM> HEATE{};  // electron heating term of each reaction
  // --- end of species and reaction mechanism ---
  FArray<float, 1, 26, 1, 4> XFLOW_NAM{};  // inflow mole fraction of species i at nozzle k
  FArray<float, 1, 25> XHVB{};  // first value of each photon-beam record
  FArray<float, 1, 26, 1, 4> XFLOW_HVB{};  // the four values of the photon-beam records
  float RPRESET{};  // internal preset (1.0), set by setdefault
  float TELOWERLIM{};
  float TEUPPERLIM{};
  FArray<float, 1, 1> PRES{};
  FArray<float, 1, 1> TGAS{};
  FArray<float, 1, 1> TION{};
  FArray<float, 1, 10> ZCENTER{};
  FArray<float, 1, 10> ZFALL{};
  FArray<float, 1, 10> RCENTER{};
  FArray<float, 1, 10> RFALL{};
  float DEPTH{};
  FArray<float, 1, 16> EBCUR{};
  FArray<float, 1, 16> EBENG{};
  FArray<float, 1, 16> GAMMASEC_ELEC{};
  FArray<float, 1, 16> WORKFUNC{};
  FArray<float, 1, 16> GAMMASEC{};
  FArray<float, 1, 125> GAMMASPEC{};
  FArray<float, 1, 16> DGAMMADENG{};
  FArray<float, 1, 16> ENGSEC{};
  FArray<float, 1, 16> GAMMASEC_PHOT{};
  FArray<float, 1, 16> GAMMASEC_NEUT{};
  FArray<float, 1, 16> WKFUN{};
  FArray<float, 1, 16> FIELDGAMMA{};
  float HVBANGSP{};
  float PHOTPULSE_TSTART{};
  float PHOTPULSE_TPERIOD{};
  FArray<float, 1, 100> PHOTPULSE_POWER{};
  FArray<float, 1, 100> PHOTPULSE_TIME{};
  float AC_COEFF{};
  FArray<float, 1, 25> AC_COEFFA{};
  float TT0{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  float DR{};  // cell size along i (cm)
  float DZ{};  // cell size along j (cm)
  FArray<float, ILOWF, IMESHRDIM + IHIGHF> RNODE{};  // node coordinate along i (cm)
  FArray<float, ILOWF, IMESHZDIM + IHIGHF> ZNODE{};  // node coordinate along j (cm)
  MeshArray<float> VOLC{};  // cell volume (cm^3)
  // Plot power density of the power bookkeeping (W/cm^3): inductive (the
  // field solve's worktarselr3.POWPLASTOT, POWCELLTOT) plus kinetic.
  FArray<float, ILOWF, IMESHRDIM, ILOWF, IMESHZDIM> POWPLOT{};
  // --- copies kept by the option checks (not options) ---
  FArray<float, 1, IREGIONDIM> TGAS_SAVED{};  // gas temperature of each region as read
  FArray<float, 1, IREGIONDIM> PRES_SAVED{};  // pressure of each region as read
  // --- Static magnetic field on the nodes (gauss): its azimuthal part; the
  // --- radial and axial parts are worktarselr1.BRS, BZS ---
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> BT{};
  // (its magnitude is the field solve's worktarselr3.BS)

  // --- Geometry set-up (cm, cm^2, cm^3) ---
  FArray<float, IMESH_LO, IMESH_RHI> DRC{};        // width of column i
  FArray<float, IMESH_LO - 1, IMESH_ZHI> DZC{};    // height of row j (one row below the mesh as well)
  FArray<float, IMESH_LO, IMESH_RHI> RMF{};        // lower face of column i
  FArray<float, IMESH_LO, IMESH_RHI> RPF{};        // upper face of column i
  MeshArray<float> AREAZ{};   // face normal to j of the control volume around node (i, j)
  MeshArray<float> AREAZN{};  // face normal to j between nodes i and i+1
  MeshArray<float> AREAR{};   // faces normal to i: at RNODE(i),
  MeshArray<float> AREAR1{};  //   at RNODE(i) + DR,
  MeshArray<float> AREARP{};  //   at RPF(i),
  MeshArray<float> AREARM{};  //   at RMF(i)
};
extern Workjexr2 workjexr2;

}  // namespace duvo
