// The ion Monte Carlo: pseudo-particles of up to six heavy species (ions and
// neutrals) launched from the chemistry's production and the gas inlets,
// moved through the fields, collided with the background and with the walls,
// and tallied into densities, energy distributions, temperatures, mean
// speeds and collision rate coefficients for the fluid model.
#pragma once

#include <cstdint>
#include <vector>

#include "common/farray.h"
#include "heavy_mc/particle.h"
#include "jexa.h"
#include "jexbig.h"
#include "workiivok.h"

namespace duvo {


// Sizes the energy-distribution tally (workivokedf) to NE bins and NS
// species; keeps it when the sizes are unchanged and `keep` is set, else
// clears it.
void size_ivok_distributions(int NE, int NS, bool keep);

// Values of one call from the set-up.
struct IvokRun {
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> DTFAC{};  // time-step factor per node
  FArray<double, 1, ISPECDIM_IVOK> CFAC{}, QE{}, QB{}, SMAX{};
  double TRF{}, DTPH{};
  float FREQ1{};
  int RFBIAS{};
  int PUMPS[5]{}, INLETS[5]{};
  int NPUMPS{}, NINLETS{};
};

// Index tables, the production rates and reaction rates per cell, and the
// pump and inlet lists.
void valint1_ivok(IvokRun& run);
// Time-step factors, step fractions, charge-to-mass factors, the largest
// source per species, the RF period and the RF-bias flag.
void valint2_ivok(IvokRun& run);
// Birth temperature of the charged species.
void calct_ivok();
// Charge-exchange partners of the charged followed species: of the resonant
// charge-exchange records of each (ch_x_rec), the charge transfers whose
// neutral product the Monte Carlo follows.
void chargexi();
// Temperatures, mean speeds, rate coefficients and densities from the tallies.
void colf_ivok();
// Adds one step DT of a particle of followed species S with weight W near
// node (IN, JN) to the density and energy-distribution tallies.
void fluxstatsi(int IN, int JN, int S, float W, const PART& p, double DT);

// One call of the ion Monte Carlo; DENS is run control's density copy, which
// the call clears outside the plasma.
void ivok_transport(DensityCopyArray& DENS);
// Pseudo-particles launched by the last call.
long ivok_launched();

// The energy distributions at the plot locations: ivok_ned_tec1d.pdt
// (neutral species) and ivok_ied_tec1d.pdt (charged species).
void plot_ivok_distributions();
void plot_ivok_distributions1(int KIND, int UNIT, float DE);

// Species followed and bins in use, within their limits.
int ivok_species();
int ivok_bins();

}  // namespace duvo
