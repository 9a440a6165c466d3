// Atoms sputtered per second from every sputtering face, from the ion fluxes
// the fluid module leaves at the walls, and the sputtered-atom sources the
// chemistry adds at every fluid step.
#pragma once

namespace duvo {

// The rate (ions per second per unit yield, summed over both end nodes and
// times the face area) at which ion species P strikes face K of sputter pair
// IS, with the reaction-length correction of the gas next to the wall: the
// rate grows by half the number of reaction (charge-exchange) lengths of the
// ion across one cell of gas next to the wall, for the fast neutrals that
// strike the wall beside the ions. Without `fast_neutrals`, the ions alone.
float sputter_face_ion_rate(int K, int IS, int P, bool fast_neutrals = true);

// Ions striking the target faces of pair IS and atoms sputtered from them,
// per second, summed over the faces (the face rates of the present fluxes).
struct SputterPairRates {
  double ions{}, atoms{};
};
SputterPairRates sputter_pair_rates(int IS);

// SPUTFLUX, SPUTEION and SPUTMION of every pair and face from the present ion
// fluxes, yields and densities.
void spfluxsub();

// The sputtered-atom source (cm^-3 s^-1) of species s at node (i, j), plasma
// nodes only: the end-point density of every face of the pairs that sputter s
// times the face's rate, or, with in-flight excitation, the per-species source.
double sputter_node_source(int i, int j, int s);

}  // namespace duvo
