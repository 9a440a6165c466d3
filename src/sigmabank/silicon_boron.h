// Species functions of the silicon, germanium and boron compounds, the
// nitrogen fluorides and sulphur hexafluoride: SiH4 and its radicals and
// ions, GeH4 and its fragments, Si, Si2H6 and its ions, the boron and
// silicon halides, the four nitrogen-fluoride sets and SF6 to S.
#pragma once

#include <span>

#include "sigmabank/sigmabank.h"

namespace duvo {

// The ionised share F(E) = 0.2 + 0.8 (1 - max(0, (100 - E)/90)) of the
// fragment-ion tables of silane and germane: 0.2 at 10 eV, 1 from 100 eV.
float sih4_ionised_share(float E);

float sih4xs(float E, int I, XsDescriptor& d);
float sih3xs(float E, int I, XsDescriptor& d);
float sih2xs(float E, int I, XsDescriptor& d);
float sih3pxs(float E, int I, XsDescriptor& d);
float sih2pxs(float E, int I, XsDescriptor& d);
float sih3npxs(float E, int I, XsDescriptor& d);
float sih4npxs(float E, int I, XsDescriptor& d);
float geh4xs(float E, int I, XsDescriptor& d);
float geh3xs(float E, int I, XsDescriptor& d);
float geh2xs(float E, int I, XsDescriptor& d);
float geh3pxs(float E, int I, XsDescriptor& d);
float geh2pxs(float E, int I, XsDescriptor& d);

float sixs(float E, int I, XsDescriptor& d);
float si2h6xs(float E, int I, XsDescriptor& d);
float si2h6pxs(float E, int I, XsDescriptor& d);
float si2h5pxs(float E, int I, XsDescriptor& d);
float si2h4pxs(float E, int I, XsDescriptor& d);
float si2h2pxs(float E, int I, XsDescriptor& d);

float sicl4xs(float E, int I, XsDescriptor& d);
float sicl3xs(float E, int I, XsDescriptor& d);
float sicl2xs(float E, int I, XsDescriptor& d);
float siclxs(float E, int I, XsDescriptor& d);
float sicl2pxs(float E, int I, XsDescriptor& d);

float bcl3xs(float E, int I, XsDescriptor& d);
float bcl3vxs(float E, int I, XsDescriptor& d);
float bcl3pxs(float E, int I, XsDescriptor& d);
float bcl2xs(float E, int I, XsDescriptor& d);
float bcl2pxs(float E, int I, XsDescriptor& d);

float bf3xs(float E, int I, XsDescriptor& d);
float bf2xs(float E, int I, XsDescriptor& d);
float bf2pxs(float E, int I, XsDescriptor& d);
float bfxs(float E, int I, XsDescriptor& d);
float bfpxs(float E, int I, XsDescriptor& d);
float bxs(float E, int I, XsDescriptor& d);
float bpxs(float E, int I, XsDescriptor& d);

// The continuation beyond the last point (E_N, X_N) of a table (energies
// EARR, values XARR) of the form C (E - E0) E^-2 ln(E/B), with E0 the first
// energy and ln(B) = -L fixed by the table's points a and b (1-based):
// X_N (E - E0)/(E_N - E0) (E_N/E)^2 (1 + ln(E/E_N) / (ln(E_N) + L)).
float bethe_continuation(float E, std::span<const float> EARR, std::span<const float> XARR, int a, int b);

float sif4xs(float E, int I, XsDescriptor& d);
float sif3xs(float E, int I, XsDescriptor& d);
float sif2xs(float E, int I, XsDescriptor& d);
float sif3pxs(float E, int I, XsDescriptor& d);
float sif3nxs(float E, int I, XsDescriptor& d);

float sf6xs(float E, int I, XsDescriptor& d);
float sf5xs(float E, int I, XsDescriptor& d);
float sf4xs(float E, int I, XsDescriptor& d);
float sf3xs(float E, int I, XsDescriptor& d);
float sf2xs(float E, int I, XsDescriptor& d);
float sfxs(float E, int I, XsDescriptor& d);
float sxs(float E, int I, XsDescriptor& d);

// The nitrogen fluorides: the plain set, the A set, the B set with the NF
// metastables, the C set.
float xnf3xs(float E, int I, XsDescriptor& d);
float xnf2xs(float E, int I, XsDescriptor& d);
float xnfxs(float E, int I, XsDescriptor& d);
float xnf3axs(float E, int I, XsDescriptor& d);
float xnf2axs(float E, int I, XsDescriptor& d);
float xnfaxs(float E, int I, XsDescriptor& d);
float xnf3bxs(float E, int I, XsDescriptor& d);
float xnf2bxs(float E, int I, XsDescriptor& d);
float xnfbxs(float E, int I, XsDescriptor& d);
float xnf1dxs(float E, int I, XsDescriptor& d);
float xnf1sxs(float E, int I, XsDescriptor& d);
float xnf3cxs(float E, int I, XsDescriptor& d);
float xnf2cxs(float E, int I, XsDescriptor& d);
float xnfcxs(float E, int I, XsDescriptor& d);

}  // namespace duvo
