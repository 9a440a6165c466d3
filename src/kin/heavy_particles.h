// Entry routines of the heavy-particle Monte Carlo (plasma chemistry and
// ions), sputtering and resonance-radiation transport.
#pragma once

namespace duvo {

// Plasma-chemistry Monte Carlo: set-up of indices and rates, charge-exchange
// partners, the Monte Carlo itself, and its profile files.
void valint1_pcmc();
void chargex();
void pcmcm();
void writeprof();
void writezoltprof();
// Ion Monte Carlo transport of one iteration and its distribution plots.
void ivok_transport();
void plot_ivok_distributions();
// Sputtering: yields at the surfaces, excitation of sputtered atoms in
// flight, the sputtered-atom Monte Carlo and the sputtered fluxes.
void yieldsub();
void inflightsub();
void sputter();
void sputter_fluxsub();
// Resonance-radiation transport of one iteration.
void radiation_trapping();

}  // namespace duvo
