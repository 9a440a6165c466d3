// Global state blocks of the main module: run options, counters, the run title
// and the deck tables. Read and written by nearly every module.
//
// One plain struct per block and one global instance named after it, defined
// once (src/jex/state_blocks.cpp). Every slot starts at zero (strings at zero
// bytes) until setdefault stores the option defaults.
#pragma once

#include <complex>
#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// Lengths of the node and face lists of the node-list stencils: every plasma
// node once, and each of its four neighbours at most once more.
inline constexpr int kNodeListDim = 5 * IMESHRDIM * IMESHZDIM;
inline constexpr int kFaceListDim = IMESHRDIM * IMESHZDIM;
// Pump points of the ion pumping option: twice the sum of the mesh limits.
inline constexpr int IPUMPPTSDIM = 2 * (IMESHRDIM + IMESHZDIM);
// Electron-beam volume sources the kinetics hands to the beam Monte Carlo.
inline constexpr int IEBVOLDIM = 25;

// 32-bit integer lists of the main module (per bin, per reaction)
struct Workjexi1 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<std::int32_t, 1, ISIFTRDIM> ISPECNUM{};  // special number of each reaction (renumbered when superelastic)
  FArray<std::int32_t, 1, ISPECDIM> IHVSPEC{};  // photon species: 1 (radiation transport off), -1 (on), else 0
  FArray<std::int32_t, 1, ISIFTRDIM> IHVRXN{};  // 1 when the last name of the reaction begins with HV
  FArray<std::int32_t, 1, ISIFTRDIM> NRXREAC{};  // last filled reactant slot (1-5)
  FArray<std::int32_t, 1, ISIFTRDIM> NRXPEND{};  // last filled product slot (6-10)
  FArray<std::int32_t, 1, 10, 1, ISIFTRDIM> IRXSPEC{};  // species of slots 1-5 (reactants) and 6-10 (products)
  FArray<std::int32_t, 1, ISIFTRDIM> IDNREV{};  // reverse reactions: products minus reactants
  FArray<std::int32_t, 1, ISIFTRDIM> ISUPNUM{};  // superelastic reaction: special number of its inelastic partner
  FArray<std::int32_t, 1, ISPECDIM> ICHARGE{};  // charge number of each species
  FArray<std::int32_t, 1, ISIFTRDIM> IREVRX{};  // reaction numbers of the reverse reactions
  FArray<std::int32_t, 1, ISIFTRDIM> IHEATRX{};  // reaction numbers of the reactions with an electron heating term
  // --- end of species and reaction mechanism ---
  // --- Electron-impact process tables (electron energy module) ---
  FArray<std::int32_t, 1, IREACDIM> ISPCOL{};  // special number of each electron-impact process
  FArray<std::int32_t, 1, 2000> IMOVIE_SPECIALNUM{};
  FArray<std::int32_t, 1, 5> IBINS{};
  FArray<std::int32_t, 1, 350> IGASH{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t IRBINS{};  // vertices across the plasma zone along i
  std::int32_t IZBINS{};  // vertices across the plasma zone along j
  MeshArray<std::int32_t> IPLASMA{};  // 1 where the vertex material is plasma
  MeshArray<std::int32_t> IREGION{};  // region number of each mesh position
  FArray<std::int32_t, 1, 16> IRFMETAL{};  // 1 when metal m is RF-driven
  FArray<std::int32_t, 1, IMATERIALDIM> IBIASMAT{};  // 1 for a material whose current is recorded
  // Density statistics of the fluid module: node (i, j) of largest variation,
  // per snapshot slot, region and species.
  FArray<std::int32_t, 1, 2, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> IDENMAXLOC{};  // (coordinate, slot, region, species)
  // --- mesh reader results (not options) ---

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
  MeshArray<std::int32_t> IPLASMAM{};  // 1 where the cell is plasma (IMESHM = 0)
  MeshArray<std::int32_t> IREGIONC{};  // second region map (all 1 when the regions are joined)

  // --- Geometry set-up ---
  FArray<std::int32_t, 1, kNodeListDim> INODE{};     // node list: plasma nodes, then their solid neighbours
  FArray<std::int32_t, 1, kNodeListDim> JNODE{};
  FArray<std::int32_t, 1, kFaceListDim> IFACE_R{};   // nodes whose face towards i+1 is listed
  FArray<std::int32_t, 1, kFaceListDim> JFACE_R{};
  FArray<std::int32_t, 1, kFaceListDim> IFACE_Z{};   // nodes whose face towards j+1 is listed
  FArray<std::int32_t, 1, kFaceListDim> JFACE_Z{};
  FArray<std::int32_t, 1, kFaceListDim> ICELL_F{};   // nodes with either face listed
  FArray<std::int32_t, 1, kFaceListDim> JCELL_F{};

  // --- Kinetics set-up ---
  MeshArray<std::int32_t> IPUMPCELL{};  // 0 in the cells of a pump port (ion pumping), else 1
  FArray<std::int32_t, 1, 2, 1, IPUMPPTSDIM> IPUMPPT{};  // pump cell of each pump point
  FArray<std::int32_t, 1, 2, 1, IPUMPPTSDIM> IPUMPNB{};  // its plasma neighbour
  FArray<std::int32_t, 1, IMATERIALDIM> IMATMET{};   // powered-metal entry of each material (0: none)
  FArray<std::int32_t, 1, IMATERIALDIM> IMATCOIL{};  // coil entry of each material (only when IRIE < 0)
};
extern Workjexi1 workjexi1;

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
  FArray<std::int32_t, 1, 1> NPCMCMAX{};
  FArray<std::int32_t, 1, 1> NPCMCMIN{};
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
  std::int32_t IPCMC_MODE{};  // calling mode of the plasma-chemistry Monte Carlo (0..4)
  std::int32_t IPCMC_AVEON{};  // 1 while the in-run plasma-chemistry Monte Carlo averages its profiles
  std::int32_t IFREQ_UNIQUE{};  // number of distinct driving frequencies
  std::int32_t NBIASPTS{};  // stored samples of the bias current
  std::int32_t IESPEC{};  // species number of the electrons
  std::int32_t NPROC{};   // number of electron-impact processes of the process tables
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
  std::int32_t IPCMC_E_INDEX{};  // position of "E" in CPCMCSPEC (kinetics set-up)
  std::int32_t IPCMC_EB_INDEX{};  // position of "EB-" in CPCMCSPEC (kinetics set-up)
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

  // --- Kinetics: per-iteration switches and set-up results ---
  std::int32_t ISURFACE_ON{};        // surface kinetics active this iteration
  std::int32_t ISPUTHEAT_ON{};       // sputter heating, yield and excitation active this iteration
  std::int32_t ISPUTYIELD_ON{};
  std::int32_t ISPUTEXC_ON{};
  std::int32_t IPCMC_ON{};           // 2 while the plasma-chemistry Monte Carlo runs inside the kinetics
  std::int32_t IPCMC_PROFW_ON{};     // 1 or -1 on an iteration whose profile files are due
  std::int32_t IPCMC_PROF_AVE_ON{};  // 1 while the Monte Carlo profiles are averaged
  std::int32_t NPUMPPTS{};           // pump points of the ion pumping option
  std::int32_t IDUSTSP{};            // dust species "DU" (0: none)
  std::int32_t NSPUTSPEC{};          // distinct sputtered species
  FArray<std::int32_t, 1, IEBVOLDIM> IRXEBVOL{};  // reaction of each electron-beam volume source
  // --- Fluid time loop: current samples of the electrode-current analysis
  // --- (reset by the fluid loop, advanced by the boundary conditions) ---
  std::int32_t IFT_COUNTER{};

  // --- Static magnetic field (written by the static-field set-up; read by
  // --- pvupdate) ---
  std::int32_t IBTHETA{};  // 1 when any azimuthal value of the static field is non-zero
  // --- end of the static magnetic field ---
};
extern Workjexi2 workjexi2;

// integer lists per material and per reaction
struct Workjexi3 {
  // --- Species and reaction mechanism (jex.dat) ---
  std::int32_t IMATS{};  // number of materials of the mesh file (set by the mesh reader)
  // --- end of species and reaction mechanism ---
  FArray<std::int32_t, 1, 16> IETRODEM{};
  FArray<std::int32_t, 1, 16> IBIAS{};
  FArray<std::int32_t, 1, 16> IETRODECOIL{};
  std::int32_t IDIE{};
  FArray<std::int32_t, 1, 16> IETRODED{};
  std::int32_t IFARADAY{};
  FArray<std::int32_t, 1, 16> NCOILP{};
  FArray<std::int32_t, 1, 2000> IREACNUMB{};
  FArray<std::int32_t, 1, 2000> IREACS_TEC{};
  FArray<std::int32_t, 1, 1> ISPUTTYPE{};
  FArray<std::int32_t, 1, 1> ISPUTERG{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t ICIR_ON{};  // 1 on the iterations on which the electrode circuit model runs
  std::int32_t NBIASMET{};  // number of direct-current bias metals
  FArray<std::int32_t, 1, 16> IBIASMET{};  // metal index of each bias number
  // --- mesh reader results (not options) ---
  FArray<std::int32_t, 1, IMATERIALDIM> IMATSA{};  // material number of material index k
  // --- kinetics set-up results ---
  FArray<std::int32_t, 1, IMATERIALDIM> IETRODEMAT{};  // electrode number of each material (metals, coils)
  FArray<std::int32_t, 1, ISPUTDIM> NSPUTBINS{};       // energy bins of each sputtered entry
  FArray<std::int32_t, 1, ISPUTDIM> ISPUTDISTINCT{};   // distinct-species number of each sputtered entry

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
  MeshArray<std::int32_t> IMESHM{};  // material number of each cell, 0 = plasma
  MeshArray<std::int32_t> IMESH{};   // material number of each vertex, 0 = plasma
  // Boundary path points (l, coordinate r/z, material index k, family p).
  FArray<std::int32_t, 1, IPATHDIM, 1, 2, 0, IMATERIALDIM, 1, 4> IPFLUX{};
  FArray<std::int32_t, 0, IMATERIALDIM, 1, 4> IPATHLOCS{};  // points of (k, p)
  FArray<std::int32_t, 1, IPATHDIM, 1, 4> IPFLUXA{};        // combined path list: r, z, family p, index k
  std::int32_t IPATHLOCSA{};                                // rows used in IPFLUXA
  FArray<std::int32_t, 1, IMATERIALDIM> IELECTRODE{};       // electrode integer of index k
  FArray<std::int32_t, 1, 4> ICORNERS{};                    // points of each corner list
  FArray<std::int32_t, 1, 2, 1, IPATHDIM, 1, 4> ICORNER{};  // (r/z, point, kind)
  NodeArray<std::int32_t> IPATHMAP{};    // row of IPFLUXA whose edge ends at this solid vertex
  NodeArray<std::int32_t> IMATMAP{};     // its material index
  NodeArray<std::int32_t> IFAMILYMAP{};  // its family

  // --- Geometry set-up ---
  MeshArray<std::int32_t> IMESHK{};  // material index k of each cell, 0 = plasma

  // --- Plasma-wall boundary list (written by the mesh reader; declared here
  // by the neutral and temperature equations, which read it, until the
  // reader fills it). IBNDDIR: 1 and 2 a wall at the low or high radial side
  // of the plasma cell (IBNDI, IBNDJ), 3 and 4 at the low or high axial side.
  std::int32_t NBNDPT{};
  FArray<std::int32_t, 1, IPATHDIM> IBNDI{};
  FArray<std::int32_t, 1, IPATHDIM> IBNDJ{};
  FArray<std::int32_t, 1, IPATHDIM> IBNDDIR{};
  // --- end of the plasma-wall boundary list ---
};
extern Workjexi3 workjexi3;

// integer choices of the fluid, field and electron modules
struct Workjexi4 {
  // --- Species and reaction mechanism (jex.dat) ---
  std::int32_t NHEATFL{};  // reactions with heating terms for the fluid module (IEB_VOLSOURCE /= 1)
  // --- end of species and reaction mechanism ---
  std::int32_t ISNUM{};  // species lines of the mechanism file
  std::int32_t IVOK{};
  std::int32_t IPARALLEL_OPENMP{};
  std::int32_t IAMBI{};
  std::int32_t IAMBI1{};
  std::int32_t IFLOW{};
  std::int32_t ICONDUCTION{};
  std::int32_t INFLOW{};
  std::int32_t ICIRCUIT{};
  FArray<std::int32_t, 1, 2> IMATCH{};
  std::int32_t IRFPOW{};
  FArray<std::int32_t, 1, 2> IMATCH_TYPE{};
  std::int32_t IMATCH_POWER{};
  std::int32_t IMATCH_LOC{};
  FArray<std::int32_t, 1, 2> ISIDEPOWER{};
  std::int32_t IRFPOW_END{};
  std::int32_t IRFPOW_AVE{};
  std::int32_t IRFPOW_AVESTART{};
  FArray<std::int32_t, 1, 2> IMATCH_FREQ{};
  std::int32_t IFREQM_ITER{};
  std::int32_t IPRESSTYPE{};
  std::int32_t IWSPECTRUM{};
  std::int32_t IRECFIELDS{};
  std::int32_t IMOVIE{};
  std::int32_t IMOVIE_FRAMES{};
  std::int32_t IACCTYPE{};
  std::int32_t IACCEL{};
  std::int32_t IACCELN{};
  std::int32_t ICYCLEFAC{};
  std::int32_t ITMAX{};
  std::int32_t IACCEL_START{};
  std::int32_t IACCELN_START{};
  std::int32_t INOACCEL{};
  std::int32_t IRESSHEATH{};
  std::int32_t IAVETE{};
  std::int32_t ITAVEK{};
  std::int32_t ICHECKFAC{};
  std::int32_t IMESHLIMIT{};
  std::int32_t NUMGUESS{};
  std::int32_t IDISPCUR{};
  std::int32_t ITAFI{};
  std::int32_t IEIMPLICIT{};
  std::int32_t IPOISSON_SPARSE{};
  std::int32_t IPOISSON_SPARSE_TYPE{};
  std::int32_t ISOR_MULTIGRID{};
  std::int32_t NUM_THREADS{};
  std::int32_t IPARDISO_PCGS{};
  std::int32_t NUMGUESSA{};
  std::int32_t IAMBIMAX{};
  std::int32_t IAMBISHEATH{};
  // --- kinetics: options in force this iteration, and the set-up's tables ---
  std::int32_t ICYCLEFACKIN{};  // ICYCLEFAC in force
  std::int32_t ICHECKFACKIN{};  // ICHECKFAC in force
  // Species number of return product j of species s on material m (0: none).
  FArray<std::int32_t, 1, ISPECDIM, 1, IMATERIALDIM, 1, IRETMAXDIM> IRETURN{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t IDENSLOT{};  // slot (1 or 2) of the current density snapshot
  std::int32_t IRFPOW_COUNT{};  // iterations summed into the averaging window so far
  std::int32_t IRFPOW_READY{};  // 1 while a complete window average is available
  std::int32_t IRFPOW_ADJUSTED{};  // 1 when this iteration adjusted the electrode voltages

  // --- Geometry set-up ---
  std::int32_t NWAFER_PTS{};  // path rows on top of the wafer
};
extern Workjexi4 workjexi4;

// wafer materials and the flags of the prescribed flow field
struct Workjexi5 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<std::int32_t, 1, ISPECDIM> ITRANSP{};  // integer species code of the kinetics (transport switch)
  FArray<std::int32_t, 1, ISPECDIM, 1, IMATERIALDIM> NRETURN{};  // return entries of species s on material m
  // --- end of species and reaction mechanism ---
  // --- Geometry set-up ---
  FArray<std::int32_t, 1, IMATERIALDIM> IWAFER_MATIDX{};  // material index k of wafer material w
  MeshArray<std::int32_t> IFLOWFLAG1{};                   // the two integer maps of fluidv.dat
  MeshArray<std::int32_t> IFLOWFLAG2{};
};
extern Workjexi5 workjexi5;

// mass-changing reactions
struct Workjexi7 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<std::int32_t, 1, 2> ICHNGIDX{};  // species number of each CHNGSPEC name (0: no species)
  FArray<std::int32_t, 1, 2> NCHNGRX{};  // mass-changing reactions found for each name
  FArray<std::int32_t, 1, 2, 1, 11> ICHNGRX{};  // their reaction numbers
  FArray<std::int32_t, 1, 11> IDUSPEC{};  // a reactant other than DU of each reaction of the first name
  // --- end of species and reaction mechanism ---
  std::int32_t ICHNGSPEC{};
};
extern Workjexi7 workjexi7;

// radiation transport integers
struct Workjexi10 {
  std::int32_t IRADTRANS{};
  std::int32_t IHVTRANSITION{};
  FArray<std::int32_t, 1, 1> INOISOTOPES{};
  std::int32_t NUMPHOTONS_MIN{};
  std::int32_t NUMPHOTONS_MAX{};
  std::int32_t IVPNTS{};
  std::int32_t IWLDOP{};
  std::int32_t IRAD_AVE{};
  std::int32_t IARADVAL{};
  FArray<std::int32_t, 1, 5> INOHFS{};
  std::int32_t ISYNTHPNTS{};
  std::int32_t IRAD_REPLACE{};
  std::int32_t IFOREIGN{};
  std::int32_t ISAME{};
  std::int32_t IFOREIGN_ABSORB{};
  FArray<std::int32_t, 1, 10> IFOREIGN_ABSORB_IHV{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t IRADTRANS_ON{};  // 1 on the iterations on which radiation transport runs
  std::int32_t IRADTRANS_ACTIVE{};  // 1 once the surface step has seen IRADTRANS reached
  // --- set by the outer loop's surface step (not an option) ---
};
extern Workjexi10 workjexi10;

// 32-bit real lists of the main module
struct Workjexr1 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<float, 1, ISPECDIM> SPSCALE{};  // output scale: 1.0, or 1.0E20 for a photon species
  FArray<float, 1, ISIFTRDIM> RXNENER{};  // reaction energy (negated for a reverse reaction)
  // --- end of species and reaction mechanism ---
  FArray<float, 1, 26, 1, IREGIONDIM> XMOLE_NAM{};  // mole fraction of species i in region j
  FArray<float, 1, 5> EMAX{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  // Species densities on the nodes (cm^-3); slots ISPECDIM+1, +2 hold the
  // total and the total charged density.
  FArray<float, 0, IMESHRDIM + 6, ILOWF, IMESHZDIM + 6, 1, ISPECDIM + 2> DENS{};
  PotentialArray<float> POTEN{};  // node potential (V)
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> SIGMAP{};  // plasma conductivity (S/cm)
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF, 1, 2> ETHAMP{};  // inductive field amplitude per coil set (V/cm)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> STOCHHT{};  // collisionless heating power per electron (W)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> STOCHTOT{};  // total heating power per electron with bias (W)
  // Density statistics of the fluid module, per snapshot slot, region and
  // species: the region-average density and the local density at the node of
  // largest variation; the local fractional change there (one value).
  FArray<float, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> DENAVEREG{};
  FArray<float, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> DENLOCAL{};
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> FRACLOCAL{};
  // --- Electron energy module: per-cell results for the fluid model, and the
  // --- fluid and beam quantities it reads (written by those modules) ---
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> COLFREQ{};  // momentum-transfer collision frequency (1/s)
  // Rate of the electrons' drag on the moving neutral gas (1/s), filled by
  // the electron momentum equation while the neutral momentum equation runs.
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> FRQ_EN{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATEEI{};  // electron-impact rate of each reaction per cell
  FArray<float, 1, ISPECDIM, 1, IREGIONDIM> ELHEAT{};  // elastic gas-heating coefficient per species and region (cm^3/s)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> EBSOURCE{};  // rate at which beam electrons join the bulk (cm^-3 s^-1)
  // Electron particle flux through the radial face between cells k and k+1
  // of row j (EFLUXR(k, j)) and the axial face between rows k and k+1 of
  // column i (EFLUXZ(i, k)), positive towards larger index (cm^-2 s^-1).
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EFLUXR{};
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EFLUXZ{};
  FArray<float, 0, IMESHRDIM + 5, 0, IMESHZDIM + 5, 1, ISPECDIM> DENSPUT{};  // sputtered atoms in flight (cm^-3)

  // --- Sheath values of the fluid call (written by the running averages:
  // --- the largest value and the time integral of each boundary point's
  // --- sheath voltage (slot 1) and sheath thickness (slot 2), cleared with
  // --- every acceleration cycle; the thickness of each point at each rf
  // --- phase slot; the voltage per phase slot is SHEATHPOTW) ---
  FArray<float, 1, IPATHDIM, 1, 2> VSHEATHMAX{};
  FArray<float, 1, IPATHDIM, 1, 2> VSHEATHAVE{};
  FArray<float, 1, IPATHDIM, 1, ITDIM> QSHPHASE{};
  // --- end of the sheath values of the fluid call ---
};
extern Workjexr1 workjexr1;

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
  // Power densities (W/cm^3): the inductive field solver's plasma power and
  // cell power (summed over coils or modes), and the plot power of the
  // power bookkeeping (inductive plus kinetic).
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> POWPLASTOT{};
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> POWCELLTOT{};
  FArray<float, ILOWF, IMESHRDIM, ILOWF, IMESHZDIM> POWPLOT{};
  // --- copies kept by the option checks (not options) ---
  FArray<float, 1, IREGIONDIM> TGAS_SAVED{};  // gas temperature of each region as read
  FArray<float, 1, IREGIONDIM> PRES_SAVED{};  // pressure of each region as read
  // --- kinetics set-up: area of each statistics material facing plasma (cm^2) ---
  FArray<float, 1, IMATSTATSDIM> AREASTAT{};
  // --- Static magnetic field on the nodes (gauss), written by the field solvers ---
  FArray<float, 1, IMESHRDIM + 6, 1, IMESHZDIM + 11> BRS{};
  FArray<float, 1, IMESHRDIM + 6, 1, IMESHZDIM + 11> BZS{};
  FArray<float, 1, IMESHRDIM + 6, 1, IMESHZDIM + 11> BT{};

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

  // --- Electrode displacement current of each coil (time integral of its
  // --- square during the last rf period, its amplitude after the call;
  // --- written by the fluid averages) ---
  FArray<float, 1, 16> COILDISPAVE{};
  // --- end of the electrode displacement current ---
};
extern Workjexr2 workjexr2;

// 32-bit real options
struct Workjexr4 {
  float XIMINS{};
  float FACANOM{};
  float TMFACTOR{};
  float FSBACK_STOCH{};
  float FSBACK_JEVOK{};
  float TE{};
  float XNEINIT{};
  FArray<float, 1, 1> XNEINITR{};
  FArray<float, 1, 10> XNEINIT_RZ{};
  float RADIUS{};
  float HEIGHT{};
  float RADIUST{};
  float HEIGHTT{};
  float RPLOTLOC_MOVIE{};
  float XMAGFALL{};
  float BXVOK{};
  float BYVOK{};
  float BZVOK{};
  float BRVOK{};
  float BTHVOK{};
  float XMAGPER{};
  float COLFREQMAX{};
  float TEND{};
  float DTREPORT{};
  float TSTOPR{};
  float TSORT{};
  float TENDITER{};
  float DTMINABS{};
  float FSBACK{};
  float EBCUTOFF{};
  float EBENGSEC{};
  float ALPHASOR{};
  float CONDMETAL{};
  float ALPHAAMBI{};
  float FREQMW{};
  float PERCENTC{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  float PJEFLD{};  // J x E power of the field solution (W)
  float PJEKIN{};  // collisional power of the fluid module (W)
  float PJEKINT{};  // total power of the fluid module (W)
  float PGENTOT{};  // summed generator power of the metals (W)
  float FRACSTOCH{};  // collisionless share of the inductive power
  float FREQRF{};  // inductive frequency: the highest coil frequency (Hz)
  float FREQFLD{};  // frequency of the electromagnetic field (Hz)
  float POWGEN{};   // generator power of the power bookkeeping (W)
  float POWJEKIN{};  // J.E power of the fluid module (W)
};
extern Workjexr4 workjexr4;

// 32-bit real options of the fluid and flow modules
struct Workjexr5 {
  float FRACCROSS{};
  float XMULT_CROSS{};
  FArray<float, 1, 2> XMULT_CROSS_AUX{};  // internal presets (1.0), set by setdefault
  FArray<float, 1, 2> PWRNORM{};
  FArray<float, 1, 2> CINS{};
  FArray<float, 1, 2> CINP{};
  FArray<float, 1, 2> COUT{};
  FArray<float, 1, 2> XLINS{};
  FArray<float, 1, 2> XLCONST{};
  FArray<float, 1, 2> CCONST{};
  FArray<float, 1, 2> XLOUT{};
  FArray<float, 1, 2> XK{};
  FArray<float, 1, 2> RCOIL{};
  FArray<float, 1, 2> CDIEL{};
  float RFPNORM{};
  FArray<float, 1, 2> ZGEN0{};
  FArray<float, 1, 2> RLOSS{};
  float COILPULSE_TPERIOD{};
  float COILPULSE_TSTART{};
  FArray<float, 1, 100> COILPULSE_TIME{};
  FArray<float, 1, 100> COILPULSE_TIME2{};
  FArray<float, 1, 100> COILPULSE_TIME3{};
  FArray<float, 1, 100> COILPULSE_POWER{};
  FArray<float, 1, 100> COILPULSE_POWER2{};
  FArray<float, 1, 100> COILPULSE_POWER3{};
  float COILPULSE_XNEMIN{};
  FArray<float, 1, 2> FREQRANGE{};
  float FREQCRIT{};
  float BNORM{};
  float BNORMR{};
  float BNORMZ{};
  FArray<float, 1, 5> SCCM{};
  float FLOWFAC{};
  float FACFLOW{};
  FArray<float, 1, 5> SCCMOUT{};
  float TMAT0{};
  float FRACCOUR{};
  FArray<float, 1, 25> PUMPSPEED{};
  FArray<float, 1, 5> PRESOUT{};
  float FACACCEL{};
  float XMULTDTN{};
  float RFFAC{};
  float DTPOS{};
  float TGUESS{};
  FArray<float, 1, 16> CAPMAX{};
  FArray<float, 1, 16> CAPMIN{};
  float DTPOSFIRST{};
  float DTPOSLAST{};
  float TCAP{};
  float TAUAVE{};
  float DTPOSA{};
  float TGUESSA{};
  float XNEGLIM{};
  float RFFAC_MAX{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  float XICOILNORM{};  // scale factor of coil set 1's drive in the last normalisation (1 once the drive is rescaled)
  float XICOIL{};       // coil current (RMS) of coil set 1 after the normalisation, its largest coil (A)
  float XICOIL_SAVE{};  // the main program's copy of XICOIL
  FArray<float, 1, 2> DEPFAC{};  // fraction of PWRNORM each coil set deposits (pulse and reflection factors)
  // --- pulse tables built by the option checks (not options) ---
  FArray<float, 1, ICOILPDIM, 1, 100> COILPULSE_TTAB{};  // pulse times of coil k, point n
  FArray<float, 1, ICOILPDIM, 1, 100> COILPULSE_PTAB{};  // pulse powers of coil k, point n
  // --- Fluid time loop: blocking capacitance of each bias number (F) ---
  FArray<float, 1, 16> CAPBIAS{};
};
extern Workjexr5 workjexr5;

// per-material 32-bit real lists
struct Workjexr6 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<float, 1, ISPECDIM, 1, IMATERIALDIM> STICK{};  // sticking coefficient of species s on material m
  FArray<float, 1, ISPECDIM, 1, IMATERIALDIM, 1, IRETMAXDIM> FRACRET{};  // return fractions
  FArray<float, 1, ISPECDIM> SPMASS{};  // species mass as written in the mechanism (amu)
  // --- end of species and reaction mechanism ---
  FArray<float, 1, 16> RFPNORMA{};
  FArray<float, 1, 16> VCHANGE{};
  FArray<float, 1, 16> VCHANGE_2{};
  FArray<float, 1, 16> RFPNORMA_2{};
  FArray<float, 1, 16> VCHANGE_3{};
  FArray<float, 1, 16> RFPNORMA_3{};
  float SIGVALS{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  FArray<float, 0, 16> DELTAVRF{};  // voltage change of the latest adjustment (0: the dc electrode)
  FArray<float, 1, 16> DELTAVRF_2{};
  FArray<float, 1, 16> DELTAVRF_3{};

  // --- Geometry set-up: the real maps of fluidv.dat ---
  MeshArray<float> FLOWV1{};
  MeshArray<float> FLOWV2{};

  // --- Face-charge divisor (written by the fluid time loop; read by bc) ---
  NodeArray<float> DFACE{};  // divisor of the displacement term of each face (1 over the mesh)
  // --- end of the face-charge divisor ---

  // --- Wall and wafer averages of the last rf period of a fluid call (time
  // --- integrals during the call, averages after it; written by the fluid
  // --- averages) ---
  // Flux of each selected species onto each wafer point (cm^-2 s^-1).
  FArray<float, 1, IMESHRDIM + 1, 1, ISPECDIM> WFLUXAVE{};
  // Conduction and total (conduction plus displacement) current density
  // through each sheath boundary point, and its displacement charge density
  // change without (slot 1) and with (slot 2) the sheath-width divisor DFACE.
  FArray<float, 1, IPATHDIM> ICONDAVE{};
  FArray<float, 1, IPATHDIM> ITOTAVE{};
  FArray<float, 1, IPATHDIM, 1, 2> DISPAVE{};
  // --- end of the wall and wafer averages ---
  FArray<float, 1, IPATHDIM> EBFLUXB{};  // beam electron flux onto each boundary point (cm^-2 s^-1), for the profiles
};
extern Workjexr6 workjexr6;

// per-material 32-bit real lists
struct Workjexr7 {
  FArray<float, 1, 16> RELCURC{};
  FArray<float, 1, 16> XMUR{};
  FArray<float, 1, 16> EPSM{};
  FArray<float, 1, 16> CONDM{};
  FArray<float, 1, 16> RMAGM{};
  FArray<float, 1, 16> TMAT{};
  FArray<float, 1, 16> TCMAT{};

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
  MeshArray<float> EPSRM{};                 // relative permittivity of each cell
  MeshArray<float> EPSR{};                  // relative permittivity of each vertex
  FArray<float, 0, 100> CONDMAT{};          // conductivity of material number 0..100
};
extern Workjexr7 workjexr7;

// radiation transport 32-bit reals
struct Workjexr8 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<float, 1, 2, 1, 11> DMCHNG{};  // mass change (reactants minus products) of each mass-changing reaction
  // --- end of species and reaction mechanism ---
  FArray<float, 1, 5> HFSABUN{};
  float FACPFR{};
  FArray<float, 1, 10> FOREIGNSPECIES_ABSORBXS{};
};
extern Workjexr8 workjexr8;

// 64-bit options: frequencies, voltages, temperatures
struct Workjexd1 {
  // --- Species and reaction mechanism (jex.dat) ---
  // Rate coefficients of each reaction, and of its reverse-reaction line.
  FArray<double, 1, ISIFTRDIM> RATEA{};
  FArray<double, 1, ISIFTRDIM> RATEB{};
  FArray<double, 1, ISIFTRDIM> RATEC{};
  FArray<double, 1, ISIFTRDIM> REVA{};
  FArray<double, 1, ISIFTRDIM> REVB{};
  FArray<double, 1, ISIFTRDIM> REVC{};
  // --- end of species and reaction mechanism ---
  double TGASMAX{};
  double TIONMAX{};
  double DT_TGAS{};
  double DT_TION{};
  double DT_NEUTRAL_NOPLASMA{};
  double FAC_UPWIND{};
  double FAC_DRIDIF{};
  double FREQ{};
  double FREQ_LF{};
  FArray<double, 1, 16> VRFM{};
  FArray<double, 1, 16> FREQM{};
  FArray<double, 1, 16> PHASEM{};
  FArray<double, 1, 17> VRFCOIL{};
  FArray<double, 1, 16> FREQC{};
  FArray<double, 1, 17> PHASEC{};
  double VDC_APPLIED{};
  double VDC_POWER0{};
  FArray<double, 1, 16> VRFM_2{};
  FArray<double, 1, 16> PHASEM_2{};
  FArray<double, 1, 16> FREQM_2{};
  FArray<double, 1, 16> VRFM_3{};
  FArray<double, 1, 16> PHASEM_3{};
  FArray<double, 1, 16> FREQM_3{};
  FArray<double, 1, 1> ESPUTTER{};
  FArray<double, 1, 1> SPUTSPECMOL{};
  FArray<double, 1, 1> YIELD{};
  FArray<double, 1, 1> YIELDFAC{};
  FArray<double, 1, 1> YIELDQ{};
  FArray<double, 1, 1> SPUTNORM{};
  FArray<double, 1, 1> SPUTSPECZ{};
  FArray<double, 1, 1> SPUTIONZ{};
  FArray<double, 1, 1> SPUTEFAC{};
  double SPUTHEAT_FAC{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  FArray<double, 1, 16> PMETAL{};  // generator power of each metal (W)
  double PDC{};  // power of the direct-current electrode (W)
  FArray<double, 1, 16> PHARM_1{};  // electrode power at the first, second, third frequency (W)
  FArray<double, 1, 16> PHARM_2{};
  FArray<double, 1, 16> PHARM_3{};
  // Averaging window: running sums while a window fills, its averages once complete.
  FArray<double, 1, 16> PMETAL_AVE{};
  FArray<double, 1, 16> PHARM_1_AVE{};
  FArray<double, 1, 16> PHARM_2_AVE{};
  FArray<double, 1, 16> PHARM_3_AVE{};
  double PDC_AVE{};
  FArray<double, 1, 16> PCAPCOIL{};  // capacitive power of each coil (W)
  // Current harmonics: distinct driving frequencies (Hz) and, per harmonic h,
  // frequency u and electrode k (0: the total bias current), the amplitude
  // (A) and phase (periods) of the current.
  FArray<double, 1, NHARDIM> FREQ_UNIQUE{};
  FArray<double, 1, NHARDIM, 1, NHARDIM, 0, 16> CURAMP{};
  FArray<double, 1, NHARDIM, 1, NHARDIM, 0, 16> CURPHASE{};
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> PEJEAVE{};  // collisional power density of the fluid module (W/cm^3)
  // --- Electron energy module: electron temperature per cell, and the fluid
  // --- power densities it reads ---
  NodeArray<double> TEFL{};  // electron temperature of the fluid model (eV), with the ring of nodes around the mesh
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> POWJE{};   // J.E power density of the fluid module (W/cm^3)
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> POWAUX{};  // further electron power density of the fluid module (W/cm^3)
  // --- Kinetics ---
  double TIMEKIN{};  // simulated time of the fluid module (s)
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM> TSPEC{};  // temperature of each heavy species (K)
  FArray<double, 0, 100> CONDMATD{};  // conductivity of material number 0..100 (S/cm)
  // Electron-beam volume sources: the rate of each listed reaction per cell
  // (cm^-3 s^-1) and the energy of the electron it releases (eV).
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, IEBVOLDIM> RATEEBVOL{};
  FArray<double, 1, IEBVOLDIM> HEATEBVOL{};

  // --- Electrode source energies (CURDC written by the fluid time loop; the
  // --- energies accumulated by bc) ---
  FArray<double, 1, 16> PMETALACC{};    // energy delivered by the source of each metal (J)
  FArray<double, 1, 16> PCOILACC{};     // energy delivered by each coil electrode's source (J)
  double EDCACC{};                      // energy and charge of the DC source of IVDC_ELEC
  double QDCACC{};
  double CURDC{};                       // DC current of that source (A)
  // --- end of the fluid clock and electrode source energies ---

  // --- Fluid electron temperature averaged over the last rf period of a
  // --- fluid call (Boltzmann electron energy; written by the fluid averages) ---
  NodeArray<double> TEFLAVE{};  // (eV)
  // --- end of the averaged electron temperature ---
};
extern Workjexd1 workjexd1;

// 64-bit options: tolerances, waveforms, bias
struct Workjexd2 {
  double XMOLEF_MOMCOL{};
  double XMOLEF_TG{};
  double XDENMIN{};
  double XDENMINE{};
  FArray<double, 1, 10> TPULSE1{};
  FArray<double, 1, 10> VPULSE1{};
  FArray<double, 1, 10> TPULSE2{};
  FArray<double, 1, 10> VPULSE2{};
  FArray<double, 1, 10> TPULSE3{};
  FArray<double, 1, 10> VPULSE3{};
  FArray<double, 1, 10> TPULSE4{};
  FArray<double, 1, 10> VPULSE4{};
  // Custom electrode waveforms 1 to 4: the times (s) of up to 10 points,
  // -1.0 until the kinetics set-up builds them, and the voltages (multiples
  // of VRFM).
  FArray<double, 1, 10, 1, 4> TWAVE{};
  FArray<double, 1, 10, 1, 4> VWAVE{};
  FArray<double, 1, 16> TCYCLE_CUSTOM{};
  FArray<double, 1, 16> DUTY_CYCLE_CUSTOM{};
  double DTKINMAX{};
  double DTKINMIN{};
  double SORERR{};
  double FACD{};
  FArray<double, 1, 16> BIAS0{};
  double DSLUCS_TOL{};
  double AMBIERR{};
  double DTAMBIMAX{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  FArray<double, 1, 16> VDCBIAS{};  // dc bias of each bias number (V)
  FArray<double, 1, 16> QBIAS{};  // blocking-capacitor charge of each bias number
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> PEAVE{};  // total power density of the fluid module (W/cm^3)
  // --- Fluid time loop: weight of each bias number (1/NBIAS) ---
  FArray<double, 1, 16> WBIAS{};

  // --- Blocking capacitors (written by bc; set to 1/NCAP by the fluid time
  // --- loop in the first iteration) ---
  FArray<double, 1, 16> FRETURN{};  // share of the return electrodes' charge of each capacitor
  // --- end of the blocking capacitors ---

  // --- Sheath heating energy per area of each boundary point over the power
  // --- window of a fluid call, then its average power (written by the fluid
  // --- averages) ---
  FArray<double, 1, IPATHDIM> ESHEATH{};
  // --- end of the sheath heating ---
};
extern Workjexd2 workjexd2;

// radiation transport 64-bit values
struct Workjexd8 {
  double RAD_PRESET{};  // internal preset (1000.0) read by the radiation transport
  FArray<double, 1, 1> XCENTERWAVE{};
  FArray<double, 1, 5> XFREQSHIFT{};
  FArray<double, 1, 5> XTNATURAL{};
  double FRACLOR{};
  FArray<double, 1, 5> XFREQHFS{};
  FArray<double, 1, 25> XKRADCOL{};
  FArray<double, 1, 25> XKSAMECOL{};
  FArray<double, 1, 5> G2G1_RAD{};
};
extern Workjexd8 workjexd8;

// species-name lists (10 characters)
struct Workjexc1 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<SpeciesName, 1, ISPECDIM> SPNAME{};  // species names of the mechanism, in file order
  FArray<SpeciesName, 1, 200 - ISPECDIM> CEXCL{};  // species excluded from the mechanism (jex.exc)
  // --- end of species and reaction mechanism ---
  FArray<SpeciesName, 1, 26> CSPEC_NAM{};  // species names of the deck species table
  FArray<SpeciesName, 1, 26> CSPEC_HVB{};  // species names of the photon-beam table
  FArray<FString<10>, 1, 25> CVISC_NOUSE{};
  FArray<FString<10>, 1, 25> CPUMPSPEED{};
  FArray<FString<10>, 1, 25> CNOTEMP{};
  FArray<FString<10>, 1, 125> CMOVIE_JEX{};
  FArray<FString<10>, 1, 125> CMOVIE_JEXFLUX{};
  FArray<FString<10>, 1, 125> CMOVIE_SOURCE{};
  FArray<FString<10>, 1, 125> CMOVIE_JEXTEMP{};
  FArray<FString<10>, 1, 25> CNOACCEL{};
  FArray<FString<10>, 1, 16> CSECMAT{};
  FArray<FString<10>, 1, 125> CSPECSEC{};
  FArray<FString<10>, 1, 125> CSPECSEC_NEUT{};
  FArray<FString<10>, 1, 25> CAC_COEFFA{};
  FArray<FString<10>, 1, 1> CSPUTSPEC{};
  FArray<FString<10>, 1, 1> CSPUTION{};
  FArray<FString<10>, 1, 2> CPCMCSPEC{};
  // --- kinetics set-up: the distinct sputtered species ---
  FArray<SpeciesName, 1, ISPUTDIM> CSPUTDISTINCT{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  // --- mechanism reader results (not options) ---
};
extern Workjexc1 workjexc1;

// run title
struct Workjexc2 {
  FString<79> RunTitle{};  // run title: record 1 of jex.nam
};
extern Workjexc2 workjexc2;

// one-character material-code lists
struct Workjexc3 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<FString<1>, 1, IMATERIALDIM> CMATSA{};  // code of each material index of the mesh (set by the mesh reader)
  // --- end of species and reaction mechanism ---
  FArray<FString<1>, 1, 26, 1, 4> CFLOW{};  // nozzle material code k of species i ("?" or blank: none)
  FArray<FString<1>, 1, 26, 1, 4> CFLOW_HVB{};  // material codes of the photon-beam records
  FArray<FString<1>, 1, 16> CWAFER{};
  FArray<FString<1>, 1, 16> CMETAL{};
  FArray<FString<1>, 1, 16> CCOIL{};
  FArray<FString<1>, 1, 16> CDIE{};
  FArray<FString<1>, 1, 16> CXMU{};
  FArray<FString<1>, 1, 16> CEPSM{};
  FArray<FString<1>, 1, 16> CCONDM{};
  FArray<FString<1>, 1, 16> CMAGM{};
  FArray<FString<1>, 1, 16> DMAGM{};
  FArray<FString<1>, 1, 5> COUTLET{};
  FArray<FString<1>, 1, 16> CMAGTYPE{};
  FArray<FString<1>, 1, 16> CTMAT{};
  FArray<FString<1>, 1, 16> CFARADAY{};
  FArray<FString<1>, 1, 16> CABSORB{};
  FString<1> CPSENSOR{};
  FArray<FString<1>, 1, 16> CTCMAT{};
  FArray<FString<1>, 1, 16> CMURABC_TOP{};
  FArray<FString<1>, 1, 16> CMURABC_BOT{};
  FArray<FString<1>, 1, 16> CMATSHEATHHEAT{};
  FArray<FString<1>, 1, 16> CEBEAM{};
  FArray<FString<1>, 1, 16> CSECONDARY{};
  FArray<FString<1>, 1, 16> CEBTHERFIELD{};
  FArray<FString<1>, 1, 1> CSPUTMAT{};
  FArray<FString<1>, 1, 16> CMWSOURCE{};
  FArray<FString<1>, 1, 16> CMWBABSORB{};
  FArray<FString<1>, 1, 16> CMWTABSORB{};
  FArray<FString<1>, 1, 1> CMATSTATS{};
  FArray<FString<1>, 1, 16> CCABLE{};
  FArray<FString<1>, 1, 16> CMURABC_RIGHT{};
  FArray<FString<1>, 1, 16> CMURABC_LEFT{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  // --- mesh reader results (not options) ---

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
};
extern Workjexc3 workjexc3;

// names of mass-changing reactions
struct Workjexc5 {
  FArray<FString<10>, 1, 2> CHNGSPEC{};
};
extern Workjexc5 workjexc5;

// radiation transport names
struct Workjexc8 {
  FArray<FString<10>, 1, 1> CUP{};
  FArray<FString<10>, 1, 1> CLO{};
  FArray<FString<10>, 1, 25> FOREIGNSPECIES{};
  FArray<FString<10>, 1, 25> SAMESPECIES{};
  FArray<FString<10>, 1, 10> FOREIGNSPECIES_ABSORB{};
  FArray<FString<10>, 1, 1> CHVTRANS{};
};
extern Workjexc8 workjexc8;

// plasma-chemistry Monte Carlo reals
struct Workjexpc {
  float DTMINPCMC{};
  float XICFACPCMC{};
  float XNCFACPCMC{};
  float EMAXIPCMC{};
  float EMAXNPCMC{};
  float THMAXIPCMC{};
  float THMAXNPCMC{};
  float DTMAXPCMC{};
  float SURFFRAC{};
  float VDIS_MAX_SH{};
  float VELO_MAX_SH{};
  float VDISRMAX_SH{};
  float VDISZMAX_SH{};
  float VDISRMIN_SH{};
  float VDISZMIN_SH{};
  float VDISANGMAX_SH{};
  float DRRPCMC_SH{};
  float DZZPCMC_SH{};
  float DTMINPCMC_SH{};
  FArray<float, 1, 4> PCMCBOXR{};
  FArray<float, 1, 4> PCMCBOXZ{};
};
extern Workjexpc workjexpc;

// ===========================================================================
// Species and reaction mechanism (jex.dat): the blocks that hold only the
// mechanism's species tables.

// 32-bit integer species tables
// names of the surface return species
struct Workjexc4 {
  FArray<SpeciesName, 1, ISPECDIM, 1, IMATERIALDIM, 1, IRETMAXDIM> CRETURN{};
};
extern Workjexc4 workjexc4;

// ===========================================================================
// Fields of the main module's blocks that the restart file and the plot
// files carry, declared here by the output writers until the modules that
// write them land (the fluid module, the RF field solve, the bias circuit and
// the electron and beam Monte Carlo). Each member has its owner's name where
// the owner names it; the owners' blocks take them over and this section
// then goes. Cells are (i, j) = (1..IRBINS, 1..IZBINS).
template <class T>
using CellField = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM>;
template <class T, int N>
using CellFields = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM, 1, N>;
// Particle store of the electron Monte Carlo.
inline constexpr int NPARTDIM = IPARTDIM;
struct Workjexfields {
  // --- bias circuit: blocking capacitors (written by the bias routine) ---
  std::int32_t NBIAS{};                 // dc-biased electrodes with a blocking capacitor
  FArray<double, 1, ICOILPDIM> PCOILACC{};  // energy delivered through each coil's electrode potential (J)
  // --- electron temperature and RF fields (fluid module, RF field solve) ---
  float TEAVE{};                        // mean electron temperature (eV)
  FArray<float, 1, ICOILPDIM> XICOILC{};  // coil current of each coil (A)
  CellField<float> POWJEX{};            // inductive power density of all coils (W/cm^3)
  CellFields<float, ICOILPDIM> POWJEXC{};   // and of each coil
  CellFields<float, ICOILPDIM> RFETHETA{};  // azimuthal RF field amplitude of each coil (V/cm)
  CellField<double> TEMC{};             // electron temperature of the electron energy module (eV)
  CellField<float> COLFE{};             // electron collision frequency of the electron energy module (1/s)
  // Phase-resolved fields written at the end of each fluid call for the
  // Monte Carlo modules: radial and axial field at each RF phase (V/cm).
  CellFields<double, ITDIM - 2> ERPHASE{};
  CellFields<double, ITDIM - 2> EZPHASE{};
  // --- electron Monte Carlo tallies ---
  CellField<float> SRCMC{};             // ionisation source tallied by the Monte Carlo
  CellField<float> COLFMC{};            // collision frequency tallied by the Monte Carlo
  CellFields<float, ISIFTRDIM> RATEMC{};  // per-reaction tallies of the Monte Carlo
  CellFields<float, ISIFTRDIM> EIRATE{};  // rate coefficient of each electron-impact reaction
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> COLHEATREG{};  // collision heating of each species per region (region first)
  FArray<float, 1, ISPECDIM> PULSEFAC{};  // per-species factor of the coil-pulse set-up
  FArray<float, 1, IREGIONDIM> TIONREG{};  // ion temperature kept for each region (K)
  // --- harmonics of the electron-impact rates ---
  FArray<std::complex<float>, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM, 1, NHARDIM> HARMAMP{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM, 1, NHARDIM> HARMPHASE{};
  // --- electron Monte Carlo particle store ---
  std::int32_t NPUSED{};                // particles in use
  FArray<float, 1, 2> RESTARTSPARE{};   // two reserved values carried in the particle section
  FArray<float, 1, NPARTDIM> WPART{};   // weight
  FArray<float, 1, NPARTDIM> EPART{};   // squared speed
  FArray<double, 1, NPARTDIM, 1, 2> TCOLL{};  // time of the last collision and its log draw
  FArray<float, 1, NPARTDIM> RPART{};   // radius
  FArray<double, 1, 6, 1, NPARTDIM> PART{};  // position and velocity of each particle
  float TLASTMC{};                      // time of the last Monte Carlo step
  float DTLASTMC{};                     // and its length
  FArray<std::int32_t, 1, NPARTDIM> IALIVE{};   // 1 while the particle is alive
  FArray<std::int32_t, 1, NPARTDIM> IRANGEP{};  // energy range of each particle
  // --- beam Monte Carlo ---
  CellFields<float, ISIFTRDIM> RATEEB{};  // per-reaction tallies of the beam Monte Carlo
  CellField<float> EBSRC{};             // beam electron source
  CellField<float> COLHEATCELL{};       // collision heating tally of each cell
  CellFields<float, ISIFTRDIM> EBRATE{};  // beam volumetric rate of each reaction
  // --- sputtering ---
  CellFields<float, ISPECDIM> SPUTFLX{};  // flux of sputtered atoms
  CellFields<float, ISPECDIM> SPUTSRC{};  // sputter source
  // --- plot arrays of the fluid module's end-of-call routine ---
  CellField<double> POWRF{};   // RF power density (W/cm^3)
  CellField<double> POWRFE{};  // RF power density into electrons (W/cm^3)
  CellField<double> POWDCE{};  // power density of the static field into electrons (W/cm^3)
  CellField<float> JZNET{};    // net axial current density (A/cm^2)
  CellField<float> JRNET{};    // net radial current density (A/cm^2)
  // --- sheath ---
  FArray<float, 1, IPATHDIM, 1, ITDIM> SHEATHPOTW{};  // sheath potential at each boundary point and phase (V)
  FArray<float, 1, IPATHDIM, 1, ITDIM> SHEATHTHKW{};  // sheath thickness at each boundary point and phase (cm)
  FArray<float, 0, IPATHDIM> SPOTMAX{};   // largest sheath potential of each boundary point (V)
  FArray<float, 0, IPATHDIM> STHKAVE{};   // mean sheath thickness of each boundary point (cm)
  CellField<std::int32_t> IBNDNODE{};     // boundary-point number of a sheath point, else 0
  FArray<float, 0, IPATHDIM> SPOTAVE{};   // mean sheath potential of each boundary point (V)
  FArray<float, 0, IPATHDIM> STHKMAX{};   // largest sheath thickness of each boundary point (cm)
  FArray<double, 0, IPATHDIM> POWSHEATH{};  // power deposited in the sheath of each boundary point
  PotentialArray<float> SDXMESH{};        // sheath thickness over the mesh spacing at each node
  // --- wafer profiles of the sputtering and radiation modules (wafer point
  // --- k, then sputter entry, species or radiative transition) ---
  FArray<float, 1, IMESHRDIM + 1, 1, ISPUTDIM> SPUTFLUXW{};  // sputtered atoms of each entry (cm^-2 s^-1)
  FArray<float, 1, IMESHRDIM + 1, 1, ISPECDIM> SPECFLUXW{};  // gas species made by sputtering (cm^-2 s^-1)
  FArray<double, 1, IMESHRDIM + 1, 1, IMAXRADTRANSDIM> PHOTFLUXW{};  // photons summed over NRADAVE averages
  // --- surface power tables ---
  FArray<float, 1, ISPECDIM, 1, IMATERIALDIM> SURFPOWSM{};        // species-by-material table of the power bookkeeping
  FArray<float, 1, ISPECDIM, 1, IMATERIALDIM, 1, 4> SURFRERATE{};  // species-by-material rates of the surface model
  // --- radiation transport ---
  CellFields<double, IMAXRADTRANSDIM> RADTRAP{};  // trapping factor of each radiative transition
};
extern Workjexfields workjexfields;

}  // namespace duvo
