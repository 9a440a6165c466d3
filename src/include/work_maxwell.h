// Full-wave field state: flags, cable tables and index maps (work_maxwelli),
// fields, coefficients and scalars (work_maxwelldp1), and the fluid module's
// phase store of the azimuthal field (work_maxwellr1).
//
// Index conventions shared by every routine of the full-wave option:
// - Maxwell mesh arrays are indexed (i, j), i from 0 and j from ILOWF; they
//   cover IRMIN..IRMAX + 1 and IZMIN..IZMAX + 1 (several rules read the
//   neighbour beyond the last column or row).
// - E1(i, j) lies on the radial edge from point (i, j) to (i + 1, j), E2(i, j)
//   on the axial edge from (i, j) to (i, j + 1), HTHETA(i, j) at the centre of
//   cell (i, j).
// - Sub-cell arrays are indexed (is, js) over IRMIN_S..IRMAX_S by
//   IZMIN_S..IZMAX_S; they also take the index 0 in each direction. Without
//   sub-cells the sub-cell indices are the cell indices.
// - Cable tables are indexed by the cable number 1..ICABLES (at most
//   ICABLEDIM).
// Lengths in cm, fields in V/cm, flux density in gauss, times in s.
#pragma once

#include <complex>
#include <cstdint>

#include "jexa.h"

namespace duvo {

// Cables of the full-wave option (the length of CCABLE).
inline constexpr int ICABLEDIM = 16;
// Distinct RF frequencies whose field harmonics are kept.
inline constexpr int IFREQUNIQUEDIM = 3;

// Upper column and row of a Maxwell mesh array, and the sub-cell bounds.
inline constexpr int IMAXWELL_RHI = IMESHRDIM + 6;
inline constexpr int IMAXWELL_ZHI = IMESHZDIM + 6;
inline constexpr int ISUB_RHI = IMAXWELL_RHI * IRSPLITDIM_MAX + 1;
inline constexpr int ISUB_ZLO = IMESH_LO * IZSPLITDIM_MAX;
inline constexpr int ISUB_ZHI = IMAXWELL_ZHI * IZSPLITDIM_MAX + 1;

template <class T>
using MaxwellArray = PotentialArray<T>;
template <class T>
using SubCellArray = FArray<T, 0, ISUB_RHI, ISUB_ZLO, ISUB_ZHI>;
template <class T>
using MaxwellHarmonicArray = FArray<T, 0, IMAXWELL_RHI, IMESH_LO, IMAXWELL_ZHI, 1, IFREQUNIQUEDIM>;
using CableTable = FArray<std::int32_t, 1, ICABLEDIM>;

// --- Full-wave fields, coefficients and scalars ---
struct Work_maxwelldp1 {
  // Azimuthal flux density of the full-wave solution (gauss): read by the
  // fluid module's electron and momentum equations, averaged, written to the
  // movie frames and the restart file.
  MaxwellArray<double> BTHETA_MAXWELL{};
  MaxwellArray<double> E1_MAXWELL{};      // radial field E1 (V/cm)
  MaxwellArray<double> E2_MAXWELL{};      // axial field E2 (V/cm)
  MaxwellArray<double> HTHETA_MAXWELL{};  // azimuthal magnetic field
  MaxwellArray<double> HTHETA_OLD{};      // the three of the previous field step
  MaxwellArray<double> E1_OLD{};
  MaxwellArray<double> E2_OLD{};
  // Potential of the full-wave solution (V), from which the electron
  // momentum equation and the potential equation take their fields and
  // electron currents while the full-wave fields are on.
  MaxwellArray<double> PHI_MW{};
  // Radial factors of the E2 update for the cell on the inner and outer side.
  FArray<double, 0, IMAXWELL_RHI> FRM_E2{};
  FArray<double, 0, IMAXWELL_RHI> FRP_E2{};
  // eps0 times the mean relative permittivity of the two cells beside an
  // edge, over DTRF_MAXWELL; and their mean conductivity.
  MaxwellArray<double> CDIAG_E1{};
  MaxwellArray<double> CDIAG_E2{};
  MaxwellArray<double> CSIG_E1{};
  MaxwellArray<double> CSIG_E2{};
  // The same on the sub-cells.
  FArray<double, 0, ISUB_RHI> FRM_E2_S{};
  FArray<double, 0, ISUB_RHI> FRP_E2_S{};
  SubCellArray<double> E1_SUB{};
  SubCellArray<double> E2_SUB{};
  SubCellArray<double> HTHETA_SUB{};
  SubCellArray<float> E1_SUB_SP{};  // single-precision copies
  SubCellArray<float> E2_SUB_SP{};
  SubCellArray<double> CDIAG_E1_S{};
  SubCellArray<double> CDIAG_E2_S{};
  SubCellArray<double> HTHETA_SUB_OLD{};
  FArray<double, 0, ISUB_RHI> R_SUB{};         // radius of radial sub-cell point k, (k - 1) DR_SUB
  FArray<double, ISUB_ZLO, ISUB_ZHI> Z_SUB{};  // axial position of sub-cell point k, (k - 1) DZ_SUB
  // Amplitude and phase (radians) of the RF harmonics of the fields at each
  // distinct RF frequency.
  MaxwellHarmonicArray<double> BTHETA_AMP{};
  MaxwellHarmonicArray<double> BTHETA_PHASE{};
  MaxwellHarmonicArray<double> E1_AMP{};
  MaxwellHarmonicArray<double> E2_AMP{};
  MaxwellHarmonicArray<double> E1_PHASE{};
  MaxwellHarmonicArray<double> E2_PHASE{};
  // Radial factors of the absorbing-boundary update of E2 for the inner
  // neighbour and for the point itself; and on the sub-cells.
  FArray<double, 0, IMAXWELL_RHI> ABCM_E2{};
  FArray<double, 0, IMAXWELL_RHI> ABCP_E2{};
  FArray<double, 0, ISUB_RHI> ABCM_E2_S{};
  FArray<double, 0, ISUB_RHI> ABCP_E2_S{};
  double DTRF_MAXWELL{};  // shortest RF period over RFFAC_MAX: the fluid step's base while the option is on
  double RAMP_MAXWELL{};  // 0..1 start-up factor on the cable source fields
  double DR_SUB{};        // sub-cell sizes DR / IRSPLIT_MAX, DZ / IZSPLIT_MAX
  double DZ_SUB{};
  double TSAMP_MAXWELL{};  // time accumulated in the harmonic sums of the fields
};
extern Work_maxwelldp1 work_maxwelldp1;

// --- Full-wave flags, cable tables and index maps ---
struct Work_maxwelli {
  // 1 on the radial (axial) edge from a dielectric point whose right-hand
  // (upper) neighbour is not plasma, and on the edge from a metal point to a
  // dielectric point on its right (above).
  MaxwellArray<std::int32_t> IDIEL_FACE_R{};
  MaxwellArray<std::int32_t> IDIEL_FACE_Z{};
  CableTable ICABLE_MAT{};       // material list entry whose code is the cable's; 0: none
  CableTable ICABLE_METAL_LO{};  // powered metal on the low side (left, below); 0: none
  CableTable ICABLE_METAL_HI{};  // powered metal on the high side (right, above); 0: none
  CableTable ICABLE_DIR{};       // 1 radial cable (radial source field), 2 axial
  CableTable ICABLE_IMIN{};      // box of the cable's mesh points
  CableTable ICABLE_IMAX{};
  CableTable ICABLE_JMAX{};
  CableTable ICABLE_JMIN{};
  MaxwellArray<std::int32_t> ICABLE_NODE{};  // 1 at the points of every cable
  MaxwellArray<std::int32_t> IER_ACTIVE{};   // 1 where the field solve determines E1
  MaxwellArray<std::int32_t> IEZ_ACTIVE{};   // ... E2
  MaxwellArray<std::int32_t> IHT_ACTIVE{};   // ... HTHETA
  MaxwellArray<std::int32_t> ICABLE_RSRC{};  // 1 where a radial cable source is imposed on E1
  MaxwellArray<std::int32_t> ICABLE_ZSRC{};  // 1 where an axial cable source is imposed on E2
  // 1 at the points of an absorbing-boundary metal that face the field region.
  MaxwellArray<std::int32_t> IABC_BOT{};
  MaxwellArray<std::int32_t> IABC_TOP{};
  MaxwellArray<std::int32_t> IABC_LEFT{};
  MaxwellArray<std::int32_t> IABC_RIGHT{};
  // 1, except 0 on the edges that border the plasma points.
  MaxwellArray<std::int32_t> IPLASMA_INNER_R{};
  MaxwellArray<std::int32_t> IPLASMA_INNER_Z{};
  // The flags above on the sub-cells.
  SubCellArray<std::int32_t> ISUB_ER_ACTIVE{};
  SubCellArray<std::int32_t> ISUB_EZ_ACTIVE{};
  SubCellArray<std::int32_t> ISUB_HT_ACTIVE{};
  SubCellArray<std::int32_t> ISUB_CABLE_RSRC{};
  SubCellArray<std::int32_t> ISUB_CABLE_ZSRC{};
  SubCellArray<std::int32_t> ISUB_INNER_R{};
  SubCellArray<std::int32_t> ISUB_INNER_Z{};
  SubCellArray<std::int32_t> ISUB_ABC_TOP{};
  SubCellArray<std::int32_t> ISUB_ABC_BOT{};
  SubCellArray<std::int32_t> ISUB_ABC_LEFT{};
  SubCellArray<std::int32_t> ISUB_ABC_RIGHT{};
  FArray<std::int32_t, 0, ISUB_RHI> ISUB_TO_I{};         // cell column of radial sub-cell is
  FArray<std::int32_t, ISUB_ZLO, ISUB_ZHI> ISUB_TO_J{};  // cell row of axial sub-cell js
  // The sub-cell indices of column i (row j), increasing.
  FArray<std::int32_t, 0, IMAXWELL_RHI, 1, IRSPLITDIM_MAX> I_TO_ISUB{};
  FArray<std::int32_t, IMESH_LO, IMAXWELL_ZHI, 1, IZSPLITDIM_MAX> J_TO_JSUB{};
  std::int32_t IRMIN_S{}, IRMAX_S{};  // sub-cell index ranges
  std::int32_t IZMIN_S{}, IZMAX_S{};
};
extern Work_maxwelli work_maxwelli;

// Work arrays of the full-wave step: the right-hand sides and plasma
// conductivities the step's plasma terms prepare for the field system, and
// the running harmonic sums of the fields.
struct Work_maxwellwork {
  NodeArray<double> SIGE_R_NODE{};  // e n mu of the electrons at the nodes (S/cm)
  NodeArray<double> SIGE_Z_NODE{};
  MaxwellArray<double> RHS_E1{};  // right-hand sides of the E1, E2 and HTHETA rows
  MaxwellArray<double> RHS_E2{};
  MaxwellArray<double> RHS_HTHETA{};
  MaxwellArray<double> SIG_E1E2{};  // cross conductivities of magnetised electrons
  MaxwellArray<double> SIG_E2E1{};
  SubCellArray<double> RHS_E1_S{};  // the same on the sub-cells
  SubCellArray<double> RHS_E2_S{};
  SubCellArray<double> RHS_HTHETA_S{};
  SubCellArray<double> CSIG_E1_S{};
  SubCellArray<double> CSIG_E2_S{};
  // Harmonic sums (after the call's last sample: the complex harmonics) of
  // the flux density and the two electric fields.
  MaxwellHarmonicArray<std::complex<float>> HARM_BTHETA{};
  MaxwellHarmonicArray<std::complex<float>> HARM_E1{};
  MaxwellHarmonicArray<std::complex<float>> HARM_E2{};
};
extern Work_maxwellwork work_maxwellwork;

// Phase store of the full-wave field: the azimuthal field in single precision
// at every record slot of the last rf period of a fluid call (written by the
// fluid module's running averages).
struct Work_maxwellr1 {
  FArray<float, 0, IMESHRDIM + 6, IMESH_LO, IMESHZDIM + 6, 1, ITDIM> BTHETAPHASE{};
};
extern Work_maxwellr1 work_maxwellr1;
// --- end of the full-wave field state ---

// Current harmonics of the electrodes (the current analysis): the distinct
// driving frequencies (Hz) and their number and, per harmonic h, frequency u
// and electrode k (0: the total bias current), the amplitude (A) and phase
// (periods) of the current.
struct Work_maxwellcur {
  FArray<double, 1, NHARDIM> FREQ_UNIQUE{};
  FArray<double, 1, NHARDIM, 1, NHARDIM, 0, 16> CURAMP{};
  FArray<double, 1, NHARDIM, 1, NHARDIM, 0, 16> CURPHASE{};
  std::int32_t IFREQ_UNIQUE{};  // number of distinct driving frequencies
};
extern Work_maxwellcur work_maxwellcur;

}  // namespace duvo
