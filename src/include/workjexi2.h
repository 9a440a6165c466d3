// State block workjexi2 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"
#include "workjex_limits.h"

namespace duvo {

// integer run options and counters of the main module
struct Workjexi2 {
  // --- Species and reaction mechanism (jex.dat) ---
  std::int32_t IRNUM{};  // reaction and reverse-reaction lines read (may exceed ISIFTRDIM: the run stops)
  std::int32_t NREVRX{};  // number of reverse reactions
  std::int32_t NHEATEB{};  // reactions with heating terms for the beam Monte Carlo (IEB_VOLSOURCE = 1)
  std::int32_t IEXCLUDEA{};  // number of names on the exclusion list CEXCL
  // --- end of species and reaction mechanism ---
  std::int32_t ITER{};  // iteration counter of the outer loop, 1 before the first iteration
  std::int32_t ISNUMW{};  // copy of the mechanism species count for the output writers
  std::int32_t IMOVIE_COUNT{};  // movie iteration counter
  std::int32_t NSPEC_NAM{};  // species records of the deck species (or region) table
  std::int32_t NSPEC_HVB{};  // species records of the photon-beam table
  FArray<std::int32_t, 1, 3> IPRESET{};  // internal presets (1), set by setdefault
  std::int32_t IRANGES{};
  std::int32_t ITARSEL{};
  std::int32_t IKINETICS{};
  std::int32_t ITERATIONS{};
  std::int32_t IRESTART{};
  std::int32_t IRIE{};
  std::int32_t ILOOKINIT{};
  std::int32_t ISPUTTER{};
  std::int32_t ITRANSDATA{};
  std::int32_t ISURFACE{};
  std::int32_t ISURF{};
  std::int32_t IMICW{};
  std::int32_t ITARSEL_TENSOR{};
  std::int32_t IBFIELD{};
  std::int32_t IMAGNETRON{};
  std::int32_t IPCMC{};
  std::int32_t IDTS{};
  std::int32_t IMACHINE{};
  std::int32_t IPCMC_START{};
  std::int32_t IMAXWELL{};
  std::int32_t IDSMC{};
  std::int32_t IDSMC_SPUTTER{};
  std::int32_t INOPLASMA{};
  std::int32_t IPCMCVELO{};
  std::int32_t IPCMCPHASE{};
  std::int32_t ISPUTTER_START{};
  std::int32_t IEXCLUDE{};
  std::int32_t INODE_LIST{};
  std::int32_t IAEROSOL{};
  std::int32_t IMASSRXN{};
  std::int32_t NMOM{};
  std::int32_t IBF{};
  std::int32_t ISTOCH_AVE{};
  std::int32_t IVISC{};
  std::int32_t ITEVOK{};
  std::int32_t IMOM{};
  std::int32_t ISLIP{};
  std::int32_t ISTOCH{};
  std::int32_t ISHEATH{};
  std::int32_t IBOLTZ{};
  std::int32_t IJEVOK{};
  std::int32_t IJEVOK_AVE{};
  std::int32_t IERG{};
  std::int32_t NERG{};
  std::int32_t ISHEATHHEAT{};
  std::int32_t ITHINSHEATH{};
  std::int32_t ILANDAU{};
  std::int32_t ISPARSE{};
  std::int32_t IEF_STATIC{};
  std::int32_t IVOK_TENSOR{};
  std::int32_t ITEMPMAT{};
  std::int32_t ICROSS{};
  std::int32_t ITEMP_LOCKSTEP{};
  std::int32_t IMOM_NMOM{};
  std::int32_t INEUTRAL_NOPLASMA1{};
  std::int32_t INEUTRAL_NOPLASMA_CYCLES{};
  std::int32_t INEUTRAL_NOPLASMA2{};
  std::int32_t IEMOM{};
  std::int32_t ITE_ITARSEL_TIMED{};
  std::int32_t IPUMPFLOW_ION{};
  std::int32_t INORMPOW{};
  std::int32_t IFREQ_LF{};
  std::int32_t IREGIONS{};
  std::int32_t ICOILP{};
  std::int32_t ICOILPULSE{};
  std::int32_t IPWRNORM_CIR{};
  std::int32_t IPWRNORM_RES{};
  std::int32_t IMETALS{};
  std::int32_t ICOILS{};
  std::int32_t IXMU{};
  std::int32_t IEPSM{};
  std::int32_t ICONDM{};
  std::int32_t IMAGM{};
  std::int32_t ITMAT{};
  std::int32_t IPUMPSPEED{};
  std::int32_t INOTEMP{};
  std::int32_t IWAFERMAT{};
  std::int32_t ITCMAT{};
  FArray<std::int32_t, 1, 16> ICUSTOM{};
  FArray<std::int32_t, 1, 10> ITPULSE1{};
  FArray<std::int32_t, 1, 10> ITPULSE2{};
  FArray<std::int32_t, 1, 10> ITPULSE3{};
  FArray<std::int32_t, 1, 10> ITPULSE4{};
  std::int32_t IVDC_ELEC{};
  std::int32_t ITPULSE_FORMAT{};
  std::int32_t IUNIFORM{};
  std::int32_t IRZCENTERS{};
  std::int32_t IXZ{};
  std::int32_t ISYM{};
  std::int32_t IWFLUX{};
  std::int32_t IVOKMOVIE{};
  std::int32_t IWVOK{};
  std::int32_t ITECPLOT{};
  std::int32_t IWJEX{};
  std::int32_t IWBOLTZ{};
  std::int32_t IWVOKOUT{};
  std::int32_t IRESTART_WRITE{};
  std::int32_t IMOVIE_JEX{};
  std::int32_t IMOVIE_JEX_ITERS{};
  std::int32_t IWMAXWELL{};
  std::int32_t IWVOK_ITER{};
  std::int32_t IMOVIE_TEC1D{};
  std::int32_t IWRITE_SOURCE{};
  std::int32_t IWRITE_SSEB{};
  std::int32_t IMOVIE_START{};
  std::int32_t IMOVIE_END{};
  std::int32_t IMOVIE_CYCLES{};
  std::int32_t IRESTART_ITERS{};
  std::int32_t IPARTMAX{};
  std::int32_t IPINIT{};
  std::int32_t ITRF{};
  std::int32_t ITRF_LF{};
  std::int32_t ISOURCE{};
  std::int32_t INORMS{};
  std::int32_t IEE{};
  std::int32_t IONSCAT{};
  std::int32_t INJECT{};
  std::int32_t IUPDATE{};
  std::int32_t ISEED{};
  std::int32_t ISBACK{};
  std::int32_t ITIMESPLIT{};
  std::int32_t IST_STORE{};
  std::int32_t IONTHEFLY{};
  std::int32_t ICOUNTONFLY{};
  std::int32_t IHARMONIC{};
  std::int32_t INHARMONICS{};
  std::int32_t INUMBREACS{};
  std::int32_t ITEC_REACS{};
  std::int32_t NEE{};
  std::int32_t IBETTERSTATS{};
  std::int32_t IST_HARM{};
  std::int32_t IST_NUMHARM{};
  FArray<std::int32_t, 1, 5> IST_EDFHARM{};
  std::int32_t IST_ANG{};
  std::int32_t IST_NUMTERM{};
  std::int32_t IMUMAX{};
  std::int32_t NMU{};
  std::int32_t INOSHEATHHEAT_VOK{};
  std::int32_t IVOK_THREADS{};
  std::int32_t IEBEAM{};
  std::int32_t ISEC_ELEC{};
  std::int32_t IPINITEB{};
  std::int32_t ISECONDARY{};
  std::int32_t ISPECSEC{};
  std::int32_t IPARTMAXEB{};
  std::int32_t ISPECSEC_NEUT{};
  std::int32_t IPHOTO_GAMMA{};
  std::int32_t IEBEAM_BULK{};
  std::int32_t IEBEAM_BULK_AVE{};
  std::int32_t IEBEAM_BULK_STO{};
  std::int32_t IEBPARTTYPE{};
  std::int32_t IEBTHERFIELD{};
  std::int32_t IEB_VOLSOURCE{};
  std::int32_t IHVBEAM{};
  std::int32_t IPINITHVB{};
  std::int32_t ITANHVB{};
  std::int32_t IPHOTPULSE{};
  std::int32_t NPARTICLES{};
  std::int32_t ISENERGY{};
  std::int32_t ISPUTSPECS{};
  std::int32_t ISPUTHEAT{};
  std::int32_t ISPUTYIELD{};
  std::int32_t IYIELDTYPE{};
  std::int32_t ISPUTEXC{};
  std::int32_t IYIELD_STORE{};
  std::int32_t ISPUTTER_TIMED{};
  std::int32_t ISPUTTER_STACK{};
  std::int32_t ISPUTTER_BACK{};
  std::int32_t NPARTICLES_MIN{};
  std::int32_t NMODE{};
  std::int32_t IMWSOURCE{};
  std::int32_t ITENSOR{};
  std::int32_t IDOPPLER{};
  std::int32_t IMATSTATS{};
  std::int32_t IPCMCSPEC{};
  FArray<std::int32_t, 1, IPCMCDIM> NPCMCMAX{};
  FArray<std::int32_t, 1, IPCMCDIM> NPCMCMIN{};
  std::int32_t IEBINSPCMC{};
  std::int32_t ITHBINSPCMC{};
  std::int32_t IRECEND{};
  std::int32_t ITERREC{};
  std::int32_t IPCMC_PROF_AVE{};
  std::int32_t IPCMC_PROFW{};
  std::int32_t IPCMC_PROFW_ITER{};
  std::int32_t IENG_BINS_SH{};
  std::int32_t IVELO_BINS_SH{};
  std::int32_t IVDISANGBINS_SH{};
  std::int32_t IPHASE_BINS_SH{};
  std::int32_t IPCMC_STENOPTION{};
  std::int32_t IPCMC_DXNPULSE{};
  std::int32_t IPCMC_PROFW_END{};
  std::int32_t IPCMC_SCATTER{};
  std::int32_t ICABLES{};
  std::int32_t IRSPLIT_MAX{};
  std::int32_t IZSPLIT_MAX{};
  std::int32_t ICROSS_MAX{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t IRESTART_COUNT{};  // restart-write counter
  std::int32_t IRIE_PURE{};  // 1 in the pure capacitive phase, read by the electron pusher
  // --- mesh reader results (not options) ---

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
  std::int32_t IRMIN{};  // mesh extents
  std::int32_t IRMAX{};
  std::int32_t IZMIN{};
  std::int32_t IZMAX{};
  std::int32_t IREGIONSC{};  // regions of the second region map
  std::int32_t IREGIONS_CONNECT{};  // 1: all regions joined (IREGIONS given 0 or less)
  // --- words derived by the option checks (not options) ---
  std::int32_t IFREQ_NEG{};  // 1 when FREQ was given negative
  std::int32_t ISPUT_PCMC{};  // -1 none, 0 sputtering ion in the PCMC, 1 and its target a statistics material
  std::int32_t ITERREC_ON{};  // 1 when iterations are recorded for a custom-waveform metal
  std::int32_t NREAC_EIMPACT{};  // electron-impact reactions of the run's species

  // --- Geometry set-up ---
  std::int32_t ISYMFAC{};       // 2 for a Cartesian mesh with a symmetry plane, else 1
  std::int32_t IWAFER_FIRST{};  // rows of the combined path list on top of the wafer
  std::int32_t IWAFER_LAST{};
  std::int32_t IWAFER_MID{};
  std::int32_t NNODE_PLASMA{};  // plasma nodes of the node list
  std::int32_t NNODE_ALL{};     // plasma nodes plus their listed solid neighbours
  std::int32_t NFACE_R{};       // lengths of the face lists
  std::int32_t NFACE_Z{};
  std::int32_t NFACE_CELL{};

};
extern Workjexi2 workjexi2;

}  // namespace duvo
