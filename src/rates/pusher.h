// The serial push of the electron store: the work values of one pass per
// electron, the push driver, the per-step processing with its wall and
// collision handling, the compaction between passes, the sheath reflection
// of electrons that reach a wall, and the collision kernel.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

// Work values of the push, one per store slot; recomputed in the pass or
// step that uses them (the split step's previous step length and the
// heating sums excepted). Not written to the restart file.
struct VokPush {
  FArray<double, 1, 6, 1, IPARTDIM> PART0{};  // x, vx, vy, vz, y, z at the start of the pass
  FArray<double, 1, IPARTDIM> PHASE1{};  // fraction of the RF cycle of FREQ at the electron's time
  FArray<double, 1, IPARTDIM> PHASE2{};  // fraction of the cycle of the inductive fields
  FArray<double, 1, IPARTDIM> BXP{};     // magnetic field at the electron (gauss)
  FArray<double, 1, IPARTDIM> BYP{};
  FArray<double, 1, IPARTDIM> BZP{};
  FArray<double, 1, IPARTDIM> DTPART{};  // length of the last step (s)
  FArray<double, 1, IPARTDIM> DTPREV{};  // split step: length of the step before (s)
  FArray<double, 1, IPARTDIM, 1, 2> AXP{};  // acceleration per sub-step slot (cm/s^2)
  FArray<double, 1, IPARTDIM, 1, 2> AYP{};
  FArray<double, 1, IPARTDIM, 1, 2> AZP{};
  FArray<float, 1, IPARTDIM> WR{};      // radial interpolation weight in (IR1, IR2)
  FArray<float, 1, IPARTDIM> WZ{};      // axial interpolation weight in (IZ1, IZ2)
  FArray<float, 1, IPARTDIM> PUSHW{};   // 1 when live and behind the interval's end
  FArray<float, 1, IPARTDIM> COSPHI{};  // x / r
  FArray<float, 1, IPARTDIM> SINPHI{};  // y / r
  FArray<float, 1, IPARTDIM> PWES{};    // sum of v.a of the electrostatic field over the pass
  FArray<float, 1, IPARTDIM> PWRF{};    // sum of v.a of the inductive fields over the pass
  FArray<float, 1, IPARTDIM> PHASEF{};  // phase of the current field table at the electron (rad)
  FArray<std::int32_t, 1, IPARTDIM> IR1{}, IR2{}, IZ1{}, IZ2{};  // interpolation cell corners
  FArray<std::int32_t, 1, IPARTDIM> HIT{};  // 1 when the step ended in a non-plasma cell
  FArray<std::int32_t, 1, IPARTDIM> INODE{}, JNODE{};  // nearest node
  FArray<std::int32_t, 1, IPARTDIM> INODEHI{}, INODELO{}, JNODEHI{}, JNODELO{};  // its neighbours
  // Cloud weights: the shares of a cell-wide cloud centred on the electron
  // in the node cells above, below and at its nearest node.
  FArray<float, 1, IPARTDIM> WRUP{}, WRDN{}, WRMID{}, WZUP{}, WZDN{}, WZMID{};
  FArray<float, 1, IPARTDIM> WSUM{};  // plasma-masked sum of the nine products, + 1e-30
  FArray<float, 1, IPARTDIM> TWT{};   // weight x step length inside the statistics window
  FArray<float, 1, 9, 1, IPARTDIM> NODEW{};  // weight of each of the nine nodes
  std::int32_t NPUSH{};  // slots advanced in the current pass
};
extern VokPush vok_push;

// 0.999999: keeps a position on a face inside the cell below it.
inline constexpr float kCellShrink = 0.999999f;
inline constexpr float kEvPerVsq = 2.85e-16f;  // eV per squared speed (cm^2/s^2)

// The energy range of a squared speed: the first range whose upper edge is
// above it, else the last.
int electron_energy_range(float v2);

// 64-electron blocks of x slots: trunc((x - 1) / 64) + 1.
constexpr int push_blocks(int x) { return (x - 1) / 64 + 1; }

// Advances the live electrons of the store towards TOUT, each on its own
// clock, in passes of sub-steps, with the per-step processing after each
// pass. IRETURN is 1 when a pass starts with every live electron at TOUT;
// IACTUAL0 the live electrons still behind TOUT after the last pass.
void rates(double TOUT, int& IRETURN, int& IACTUAL0);

// The cells, phases, phase-resolved electrostatic field and (at the first
// sub-step) step lengths of the pass when that field alone acts.
void rates_option1(double TOUT, int ISTEP);
// The kick of random direction that the beam heating of the bulk electrons
// at each electron's node implies, into sub-step slot ISTEP (streams 147,
// 148 drawn in slot order).
void ebh_acc(int ISTEP);

// The azimuthal RF magnetic field of the full-wave solution at electron n
// (its cell, weights and RF phase in place), from the field arrays' table of
// phase bins; btheta_fields adds it to BXP, BYP of every pushed electron.
double full_wave_btheta(int n);
void btheta_fields();

// The step length of electron n at the start of a pass (the sub-step
// accelerations of slot 1 in place).
double step_length(int n, double TOUT);

// After a pass: wall test and sheath, wall losses, energy range and bin,
// nodes and cloud weights, the energy tally, and the collision tests.
void vok_stats(double TOUT);

// A node tally of the push (radial and axial node index from 0).
using NodeTally = FArray<double, 0, IMESHRDIM, 0, IMESHZDIM>;
// Adds each pushed electron's value, spread by its nine node weights, to the
// plasma nodes around it: VAL(n) per electron, or one value for all.
void finite_particles(NodeTally& ARR, const FArray<float, 1, IPARTDIM>& VAL);
void finite_particles(NodeTally& ARR, float VAL);

// Moves the live electrons behind TOUT to slots 1..NOUT, the done ones after
// them in reverse order; drops the dead; resets the free stack.
void shuffleb(int& NOUT, double TOUT);

// Sheath test of a wall-hit electron n: the constant-acceleration step
// (sreflect) and the straight-drift step (sreflect2). Each moves the
// electron back to the face it crossed and clears IFLAG when the sheath
// turns it back.
void sreflect(int n, int& IFLAG, double DT);
void sreflect2(int n, int& IFLAG, double DT);
// The map of the boundary points at the mesh nodes that the sheath test
// reads, from the boundary-point list of the mesh.
void sheath_node_map();
// The smallest positive root of A t^2 + B t + C (0 for none), in the form
// that stays exact for A -> 0.
double root2(double A, double B, double C);
// A root of the quartic on [TLO, THI] by 20 bisections (0 when its ends
// have one sign).
double root4(double A, double B, double C, double D, double E, double TLO, double THI);

// --- beam electrons at the walls ---

// Least impact energy (eV) at which the yield model is evaluated.
inline constexpr double kEminSecondary = 5.0;
// Area (cm^2) of face `face` of cell (I, J): 1 outer radial, 2 inner radial,
// 3 upper axial, 4 lower axial.
double beam_face_area(int I, int J, int face);
// Secondary-electron yield of the model IMAT (the emitting-kind number of a
// wall cell) at impact energy E (eV) and angle THETA to the normal (rad); 0
// below EMIN (eV), evaluated at 5 eV between EMIN and 5 eV, never negative.
double secemt_ebm(double THETA, int IMAT, double E, float EMIN);
// The secondary flux that a beam electron of weight W ending at (X, Y, Z)
// with velocity (VX, VY, VZ) inside a wall cell knocks out of the face of
// that cell open to the plasma, added to EBFLUXR or EBFLUXZ of the cell.
void flux_ebeam(double X, double Y, double Z, double VX, double VY, double VZ, float W);

// --- collision kernel ---

// The real collision of electron n in energy bin IE with the deviate R of
// the collision test.
void collide(int n, int IE, float R);
// Squared speed of the secondary of ionising process IPROC for a primary of
// squared speed E (stream 13; no draw for a thermal secondary).
float esecnd(float E, int IPROC);
// The energy loss (kinds 2, 3, 5) or the angular exponent (the other kinds)
// of the special process kinds 1..11 for an electron of squared speed E.
void specials(float E, int KIND, float& DELE, float& EXPO);
// Linear interpolation in the table (XA, YA) of n points (end values
// outside it).
float xinterp(float X, const float* XA, const float* YA, int N);
float xinterpa(float X, const float* XA, const float* YA, int NLO, int NHI);

}  // namespace duvo
