// Built-in ion transport data and its dispatch.
//
// One table per ion-gas pair: reduced mobility K0 and, for most pairs, the
// drift velocity on a grid of reduced field E/N, two cross sections of the
// pair and the name of the ion. The tables are constant data compiled into
// the program (data/mobility holds their sources and provenance). `ioncalls`
// selects the table of an (ion, gas) pair by name and hands it to the
// caller's `callions`, which evaluates it and adds the mobility into the
// ion's mixture sum.
#pragma once

#include <span>
#include <string_view>

#include "common/fstring.h"

namespace duvo {

// One table. Columns are indexed by point 1..n (0-based here); point j of
// every column belongs to the E/N of point j.
struct IonMobilityTable {
  std::string_view routine;      // name of the table ("ararp")
  std::string_view selector;     // ion name that selects it ("COHP" for COH^ in AR)
  std::string_view gas;          // gas name that selects it
  std::string_view ion;          // the ion the data belong to, returned as IONNAME
  std::span<const float> ebyn;   // E/N, Td (1 Td = 1e-17 V cm^2), strictly increasing
  std::span<const float> k0;     // reduced mobility at 2.688e19 cm^-3, cm^2/(V s)
  std::span<const float> drift;  // drift velocity, 1e4 cm/s; empty when derived from K0
  float sigmom;                  // momentum-transfer cross section, cm^2
  float sigcx;                   // charge-exchange cross section, cm^2 (0 unless symmetric)
};

// The pair list: every built-in table, grouped by gas.
std::span<const IonMobilityTable> ion_mobility_tables();

// Clamped linear interpolation of the table (XTAB, YTAB) of NPTS points at
// XVAL: the first value at or below XTAB(1), the last at or above XTAB(NPTS),
// otherwise the segment found by a linear upward search.
float xinterpion(float XVAL, std::span<const float> XTAB, std::span<const float> YTAB, int NPTS);

// The table routine shared by every table: evaluates `table` at EBYN (Td).
// XMOB = K0 (cm^2/(V s)), VDRIFT in cm/s, the two cross sections and the
// ion name of the table.
void evaluate_ion_table(const IonMobilityTable& table, float EBYN, float& VDRIFT, float& XMOB, float& SIGMOM,
                        float& SIGCX, SpeciesName& IONNAME);

// The table of the pair (ion, gas) after the alternative names ("HE0" for
// "HE", "CL0^" for "CL^", ...); nullptr when the pair has none. Names
// compare with trailing blanks ignored and case significant.
const IonMobilityTable* find_ion_table(std::string_view ION, std::string_view GAS);

// The caller's evaluation of a selected table: evaluates FUNC at EBYN, returns
// VDRIFT, SIGMOM, SIGCX and IONNAME as the table gives them and XMOB as the
// mobility at GASDENS (K0 x 2.688e19 / GASDENS), and adds 1/XMOB into the
// mixture sum of the current ion and region.
using CallionsFn = void (*)(const IonMobilityTable& FUNC, float GASDENS, float EBYN, float& SIGMOM, float& SIGCX,
                            SpeciesName& IONNAME, float& XMOB, float& VDRIFT);

// Mobility of the ion ION in the gas GAS (density GASDENS, cm^-3) at EBYN:
// IFOUND = 1 and `callions` called with the pair's table when there is one;
// otherwise IFOUND = 0, SIGMOM = SIGCX = 0 and IONNAME, XMOB, VDRIFT untouched.
void ioncalls(int& IFOUND, const SpeciesName& ION, const SpeciesName& GAS, float GASDENS, float EBYN, float& SIGMOM,
              float& SIGCX, SpeciesName& IONNAME, float& XMOB, float& VDRIFT, CallionsFn callions);

// Blanc's law: the mobility of an ion in a gas mixture from the sum of the
// inverse mobilities in each partner alone, 1/sum. A sum that is not
// positive means the ion has no collision partner in the region (no
// neutral heavy species, or none with a density): its mobility would be
// infinite, which is an error naming the ion and the region.
float mixture_mobility(float inverse_sum, const SpeciesName& ion, int region);

}  // namespace duvo
