// The table-driven electron rates of the fluid model: the one lookup into the
// rate tables, the set-up of the table side, the per-cell rates from a local
// field or from the electron energy equation, and the gas heating.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "jexa.h"
#include "vok/electron_setup.h"

namespace duvo {

// A bracket in one axis of the tables and the last process value looked up.
struct TableBracket {
  int IPOS = 0;            // upper case of the bracket
  int IPOSM1 = 0;          // lower case of the bracket
  float DEBOLTZ = 0.0f;    // interpolation fraction, 0 to 1
  float RATEBOLTZ = 0.0f;  // log10 rate of the last successful process lookup
};

// The lookup. MODE 1 brackets X (E/N, V cm^2) in log10 E/N, MODE 2 brackets X
// (Te, eV) in the temperatures of region IREG, any other MODE keeps the
// bracket. KIND -1: momentum-transfer rate coefficient (cm^3/s); -2: electron
// temperature (eV); -3: collisional power loss (eV cm^3/s); other: the rate
// coefficient of the process with that special number. Interpolation is
// linear in log10 of the rate (in Te for KIND -2); ends are clamped.
float efinboltz(TableBracket& bracket, float X, int KIND, int MODE, int IREG);
// The lookup in two parts, for callers that read many processes at one
// point: the bracket of X alone (MODE as above), the table column of the
// process with special number KIND (0 when the tables lack it), and the rate
// coefficient of column k at a bracket, as efinboltz returns it (column 0:
// the last process value of the bracket).
void table_bracket(TableBracket& bracket, float X, int MODE, int IREG);
int table_column(int KIND);
// Whether the temperatures of region IREG never fall from case to case (no
// NaN among them; false for a region outside the tables).
bool table_temperatures_rise(int IREG);
// The MODE 2 bracket of X in region IREG, the one table_bracket finds; when
// the region's temperatures never fall (rises, from table_temperatures_rise)
// it is searched from the bracket that b holds, of a nearby temperature.
void table_bracket_near(TableBracket& bracket, float X, int IREG, bool rises);
float table_rate(TableBracket& bracket, int k, int IREG);
// table_rate of columns[0], columns[1], ... in turn, into rates.
void table_rates(TableBracket& bracket, std::span<const int> columns, int IREG, std::span<float> rates);
// The momentum-transfer rate coefficient (KIND -1) and the collisional power
// loss (KIND -3) at a bracket, as efinboltz returns them.
float table_momentum(const TableBracket& bracket, int IREG);
float table_loss(const TableBracket& bracket, int IREG);
// The powers of ten these lookups raise: table_rates gives 10 to each of
// logs (powf(10, .)) and leaves the bracket as table_rates does; so do
// table_momentum and table_loss with their log10.
void table_rates_log10(TableBracket& bracket, std::span<const int> columns, int IREG, std::span<float> logs);
float table_momentum_log10(const TableBracket& bracket, int IREG);
float table_loss_log10(const TableBracket& bracket, int IREG);

// A power of ten kept with the exponent it was raised from (bit for bit):
// a lookup whose exponent has not moved since the last step, at a node whose
// temperature stays or moves too little to move it, takes it again.
struct KeptPower {
  std::uint32_t log10_bits = 0;
  bool kept = false;
  float value = 0.0f;
};

// powf(10, y), from k when k was formed from the same y (powf is a function
// of its argument alone); k then holds it.
inline float ten_to(float y, KeptPower& k) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(y);
  if (!k.kept || k.log10_bits != bits) k = {bits, true, std::pow(10.0f, y)};
  return k.value;
}
// The same with the saved bracket of the run (serial callers only; threads
// use their own TableBracket).
float efinboltz(float X, int KIND, int MODE, int IREG);
// The saved bracket of the run.
const TableBracket& efinboltz_bracket();

// --- Table-side set-up ---

// Gas density of every region, initial density profiles while
// the fluid kinetics does not supply densities, and the total and total
// charged densities on every node, all into DENS (run control's copy).
void valint_boltz(DensityCopyArray& DENS);
// The process list of every species, superelastic processes included.
void crossx_boltz();
// First-iteration electron temperature, collision frequency, conductivity
// and cleared rates from the option TE.
void firstiter_boltz();

// --- Rates ---

// Arrhenius-form electron reactions: MODE 1 lists them, any other MODE adds
// them, region-averaged, to the momentum-transfer and power-loss columns of
// the tables just refreshed.
void correct_for_arrenius(int MODE);
// Per-cell rates at the effective E/N of the local field.
void colrate_boltz();
// Rate of every table-driven reaction in plasma cell (i, j) at X (E/N with
// MODE 1, Te with MODE 2) of region R, with the back-averaging of the
// sources, into the rate array the caller holds (electron_rate_arrays()).
void reaction_rates_in_cell(const ElectronRateArrays& rates, int i, int j, float X, int MODE, int R);
// Coefficient of gas heating by elastic electron collisions, per species and
// region.
void colfheat_boltz();

// --- Electron energy equation ---

// Clamped temperatures, geometric coupling coefficients and the two copies of
// the temperature.
void sorfactors_boltz();
// Steady electron energy equation on the mesh by relaxation sweeps, then the
// conductivity and the rates at the local temperature.
void sorte_boltz();

}  // namespace duvo
