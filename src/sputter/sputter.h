// The sputtering module: yields and ion energies per sputtering face, the
// electron-impact reaction lists of sputtered atoms in flight, the
// sputtered-atom Monte Carlo and the hand-over of its sources and fluxes.
#pragma once

namespace duvo {

// YIELDP and EIONP of every pair, face and ion: the fixed yield, or the yield
// formula at the sheath energy of the face, or the Monte Carlo averages.
void yieldsub();
// The tally averages of the heavy-particle Monte Carlo for every pair.
void sputyieldsum();
// The electron-impact reactions a sputtered atom of each species can undergo
// in flight, their products and whether they remove the atom.
void inflightsub();
// Collision tables of the free flights: XSECION, SPUTNU (with its
// electron-impact part), SPUTNUMAX and SPUTLAMBDA.
void valint_sputter();
// One Monte Carlo run over all sputter pairs and faces.
void sputter();
// Follows the atom whose state stands in worksputter1 from face K of pair IS,
// launched in region IR with weight W (atoms per second of its face), until
// it ends or is stored; ISP is its species (changed by a reaction in flight).
void sputter_advance(int K, int IS, int IR, float W, int& ISP);
// Sources of sputtered atoms on the node mesh, wafer fluxes and the fluxes
// onto the surface points of the surface kinetics.
void sputter_fluxsub();
// The sputtered flux density (SPUTFLUXDEN) at the wall cell of every
// boundary point, from the wall tallies of the last Monte Carlo run.
void sputtered_flux_density();

// Launch energy (eV) of the Thompson law F(E) = (E / (E + US))^2 for the
// cumulative probability r, and of the same law cut at EMAX.
double thompson_energy(double US, double r);
double thompson_cut_energy(double US, double EMAX, double r);

// Launch energy (eV) of one pseudo-atom of face K of pair IS whose ions come
// from ion P_ion; false when every draw of a cut law was refused.
bool launch_energy(int K, int IS, int P_ion, double& E);
// Places a pseudo-atom of energy E on face K of pair IS: the atom's state in
// worksputter1 starts just inside the gas, its direction drawn by the cosine
// law about the face normal.
void place_atom(int K, int IS, double E);

}  // namespace duvo
