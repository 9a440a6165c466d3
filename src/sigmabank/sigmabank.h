// Electron-impact cross sections by species name.
//
// xsection() is the one entry the rest of the simulator uses: it finds the
// cross-section function of a species name and returns the cross section
// (cm^2, 32-bit) of process I at energy E (eV), filling the descriptor of the
// process. Every output of the descriptor is written on every call: a name
// that no function serves, or a process number beyond a species' processes,
// gives the cross section 0 with the neutral descriptor (no_process()), so
// that nothing of an earlier call leaks into the caller's variables.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/fstring.h"

namespace duvo {

// The outputs of one call of a cross-section function.
struct XsDescriptor {
  float THRESH = 0.0f;   // energy lost by the electron, eV (<0: superelastic)
  float XNSCAT = 0.0f;   // forward-scattering exponent (0 = isotropic)
  int ICOLION = 0;       // +1 ionisation, -1 electron lost, 0 otherwise
  ProcessTitle TITLE{};  // process title
  float XLIFE = 1e10f;   // lifetime of the product state, s
  int IUNK = 0;          // 0: angle from XNSCAT; 1..11: built-in angular distribution
  int ISPCOL = 0;        // special number linking the process to the mechanism
  std::array<SpeciesName, 3> PRODUCTS{};
  float EBAR = 0.0f;     // ionisation: width w of the secondary-electron spectrum, eV
  float EBION = 0.0f;    // ionisation: ionisation potential used with EBAR, eV
  int NPROD = 1;         // number of names in PRODUCTS (at most 3)
};

// Same descriptor with the 64-bit reals of xsectiond.
struct XsDescriptorD {
  double THRESH = 0.0;
  double XNSCAT = 0.0;
  int ICOLION = 0;
  ProcessTitle TITLE{};
  double XLIFE = 1e10;
  int IUNK = 0;
  int ISPCOL = 0;
  std::array<SpeciesName, 3> PRODUCTS{};
  double EBAR = 0.0;
  double EBION = 0.0;
  int NPROD = 1;
};

// A species function: cross section of process I at energy E.
using SpeciesXsFn = float (*)(float E, int I, XsDescriptor& d);

// Stores the plasma that screens the charged-particle processes: the
// electron temperature TEDEB (eV) and the squared Debye length DEBYE2 (cm^2).
// The electron Monte Carlo and the Boltzmann solver call it before they
// tabulate cross sections.
void set_screening_plasma(float TEDEB, float DEBYE2);

float xsection(float E, int I, XsDescriptor& d, const SpeciesName& NAME);
double xsectiond(double E, int I, XsDescriptorD& d, const SpeciesName& NAME);

// The argument list of the cross-section contract, output by output.
float xsection(float E, int I, float& THRESH, float& XNSCAT, int& ICOLION, ProcessTitle& TITLE, float& XLIFE,
               const SpeciesName& NAME, int& IUNK, int& ISPCOL, std::array<SpeciesName, 3>& PRODUCTS, float& EBAR,
               float& EBION, int& NPROD);

// The neutral descriptor of "no such process": THRESH, XNSCAT, ICOLION, IUNK,
// ISPCOL, EBAR, EBION and NPROD 0, blank TITLE and PRODUCTS, XLIFE 1e10.
void no_process(XsDescriptor& d);

// One name of the routing table. fn is null for a species whose functions
// are not part of this build (xsection stops the run for it); nproc is the
// number of processes the function serves (0 when not built).
struct XsRoute {
  std::string_view name;
  SpeciesXsFn fn;
  int nproc;
};
std::span<const XsRoute> xsection_routes();
// The level names of the H2/D2 ladder, their level routines, the number of
// processes each serves and the base of their special numbers (special
// number = base + process number).
struct H2D2Route {
  std::string_view name;
  SpeciesXsFn fn;
  int nproc;
  int base;
};
std::span<const H2D2Route> h2d2_routes();

// Call counters of the functions that print a warning on their first call
// (zero at program start, never reset by the program).
struct XsCallCounters {
  int arxs_INUMCALL = 0;
  int ar3sxs_INUMCALL = 0;
  int geh4xs_ICALLS = 0;
};
extern XsCallCounters xscalls;
// For a probe of the library that must not print the first-call notices:
// marks them as given and returns the counters as they were, which
// restore_call_counters puts back, so that each notice still comes with the
// run's own first call.
XsCallCounters hold_first_call_notices();
void restore_call_counters(const XsCallCounters& saved);

}  // namespace duvo
