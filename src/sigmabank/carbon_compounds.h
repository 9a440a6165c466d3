// Species functions of the carbon compounds: the fluorocarbons (CF4 in two
// sets, CF3O2, COF2, CF3, C2F4 in two sets, C2F5, C2F6, C4F6, C4F8, C5F8, the
// CFx radicals and ions), CHF3, CH2F2 and the hydrocarbons (C2H6 and its
// levels, C2H4, C2H2, the model molecule QZ, CH4, the CHx radicals, CH3OH),
// with the analytic forms some of them use.
#pragma once

#include "sigmabank/sigmabank.h"

namespace duvo {

// Optically forbidden transition of energy W (eV) with strength F0 (units of
// 1e-16 cm^2 eV^2): 1e-16 F0 / W^2 (W/E)^OMEGA (1 - (W/E)^ALPHA)^BETA cm^2
// for E > W, evaluated with OMEGA as passed, which is then lowered by 1 in
// place; 0 (OMEGA untouched) at and below W and for W or E not positive.
float analytic_forb(float E, float W, float F0, float& OMEGA, float ALPHA, float BETA);
// Optically allowed transition: with x = E / THRESH,
// 1e-16 F0 (1 - x^-ALPHA)^BETA ln(4 CJ x + 2.71828) / (E THRESH) cm^2 for
// x > 1; 0 otherwise and for THRESH or E not positive.
float analytic_allow(float E, float THRESH, float F0, float CJ, float ALPHA, float BETA);
// Vibrational excitation of CHF3 with threshold W and peak XSPEAK (cm^2) at
// 5 W: XSPEAK f(E) / f(5 W), f(e) = ((e - W)/W) exp(-(e - W)/(4 W)), for
// W < E <= 50 W; 0 otherwise and for W not positive.
float xsvibchf3(float E, float W, float XSPEAK);
// Neutral dissociation of CHx (NH = 2 or 3 hydrogen atoms) into channel
// KCHAN (1 to 3), weighted by the share of channel 1; 0 when no channel is
// open (and for NH or KCHAN outside their ranges).
float chx_neut_dis(float E, int KCHAN, int NH);
// Ionisation channel KCHAN of CHx (NH = 2: 1 to 5, NH = 3: 1 to 6) by the
// fitted Bethe-type form; 0 at and below the channel threshold, and where the
// fit dips below 0 just above it (and for NH or KCHAN outside their ranges).
float chx_ionization(float E, int KCHAN, int NH);

// CF4, small set ("CF4Z"), CF3 and the seven-process C2F4 set.
float cf4zxs(float E, int I, XsDescriptor& d);
float cf3xs(float E, int I, XsDescriptor& d);
float c2f4xs(float E, int I, XsDescriptor& d);
// CF4, full set, and the two oxyfluorides.
float cf4xs(float E, int I, XsDescriptor& d);
float cf3o2xs(float E, int I, XsDescriptor& d);
float cof2xs(float E, int I, XsDescriptor& d);
// CHF3.
float chf3xs(float E, int I, XsDescriptor& d);
// C2F4 (fuller set, "C2F40"), C2F5 and C2F6.
float c2f40xs(float E, int I, XsDescriptor& d);
float c2f5xs(float E, int I, XsDescriptor& d);
float c2f6xs(float E, int I, XsDescriptor& d);
// C4F6, C4F8 and C5F8 (descriptors only).
float c4f6xs(float E, int I, XsDescriptor& d);
float c4f8xs(float E, int I, XsDescriptor& d);
float c5f8xs(float E, int I, XsDescriptor& d);
// The CFx radicals and ions.
float cf3pxs(float E, int I, XsDescriptor& d);
float cf3mxs(float E, int I, XsDescriptor& d);
float cf2xs(float E, int I, XsDescriptor& d);
float cf2pxs(float E, int I, XsDescriptor& d);
float cfxs(float E, int I, XsDescriptor& d);
// CH2F2.
float ch2f2xs(float E, int I, XsDescriptor& d);
// Ethane and its vibrational levels V2,4 and V1,3.
float c2h6xs(float E, int I, XsDescriptor& d);
float c2h6v24xs(float E, int I, XsDescriptor& d);
float c2h6v13xs(float E, int I, XsDescriptor& d);
// Ethylene, acetylene, the model molecule QZ and their ions.
float c2h4xs(float E, int I, XsDescriptor& d);
float c2h4pxs(float E, int I, XsDescriptor& d);
float c2h2xs(float E, int I, XsDescriptor& d);
float c2h2pxs(float E, int I, XsDescriptor& d);
float xqzxs(float E, int I, XsDescriptor& d);
float xqzpxs(float E, int I, XsDescriptor& d);
// Methane, the CHx radicals, the lumped CHx and its ion; methanol.
float ch4xs(float E, int I, XsDescriptor& d);
float ch2xs(float E, int I, XsDescriptor& d);
float ch3xs(float E, int I, XsDescriptor& d);
float chxxs(float E, int I, XsDescriptor& d);
float chxpxs(float E, int I, XsDescriptor& d);
float ch3ohxs(float E, int I, XsDescriptor& d);

}  // namespace duvo
