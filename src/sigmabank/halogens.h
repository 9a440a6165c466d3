// Species functions of the halogens: fluorine, chlorine and bromine, their
// molecules, levels and ions, the hydrogen halides, CCl4, CCl2F2 and SO2.
#pragma once

#include "sigmabank/sigmabank.h"

namespace duvo {

// Fit formulas of the fluorine and chlorine atoms: with
// S = A + B X^ALPHA + C X^BETA, 1e-16 S, 1e-16 / S and 1e-16 exp(S) cm^2.
float skipxs1(float X, float A, float B, float C, float ALPHA, float BETA);
float skipxs2(float X, float A, float B, float C, float ALPHA, float BETA);
float skipxs3(float X, float A, float B, float C, float ALPHA, float BETA);

// Fluorine.
float f2xs(float E, int I, XsDescriptor& d);
float f2pxs(float E, int I, XsDescriptor& d);
float fmxs(float E, int I, XsDescriptor& d);
float fpxs(float E, int I, XsDescriptor& d);
float fxs(float E, int I, XsDescriptor& d);
float fsxs(float E, int I, XsDescriptor& d);
// Chlorine atom and its levels.
float clxs(float E, int I, XsDescriptor& d);
float cl32xs(float E, int I, XsDescriptor& d);
float cl12xs(float E, int I, XsDescriptor& d);
float clsxs(float E, int I, XsDescriptor& d);
float clssxs(float E, int I, XsDescriptor& d);
float clsssxs(float E, int I, XsDescriptor& d);
float clpxs(float E, int I, XsDescriptor& d);
// Cl2 (first set), its vibrational state and ion, CCl4 and CCl3+.
float cl2xs(float E, int I, XsDescriptor& d);
float cl2vxs(float E, int I, XsDescriptor& d);
float cl2pxs(float E, int I, XsDescriptor& d);
float ccl4xs(float E, int I, XsDescriptor& d);
float ccl3pxs(float E, int I, XsDescriptor& d);
// Cl2 (second set) with its vibrational levels and excited state, and the
// chlorine ions whose products are the fine-structure levels.
float cl20xs(float E, int I, XsDescriptor& d);
float cl20v1xs(float E, int I, XsDescriptor& d);
float cl20v2xs(float E, int I, XsDescriptor& d);
float cl20v3xs(float E, int I, XsDescriptor& d);
float cl20v4xs(float E, int I, XsDescriptor& d);
float cl20v5xs(float E, int I, XsDescriptor& d);
float cl20sxs(float E, int I, XsDescriptor& d);
float cl32mxs(float E, int I, XsDescriptor& d);
float cl0pxs(float E, int I, XsDescriptor& d);
// HF, HCl, their levels, HCl+ and Cl-.
float hfxs(float E, int I, XsDescriptor& d);
float hfv1xs(float E, int I, XsDescriptor& d);
float hfv2xs(float E, int I, XsDescriptor& d);
float hclxs(float E, int I, XsDescriptor& d);
float hclv1xs(float E, int I, XsDescriptor& d);
float hclv2xs(float E, int I, XsDescriptor& d);
float hclpxs(float E, int I, XsDescriptor& d);
float clmxs(float E, int I, XsDescriptor& d);
// Bromine ("BR*" reports the 4s chlorine ionisation of clsxs_old).
float brxs(float E, int I, XsDescriptor& d);
float brsxs(float E, int I, XsDescriptor& d);
float brpxs(float E, int I, XsDescriptor& d);
float brmxs(float E, int I, XsDescriptor& d);
float br2xs(float E, int I, XsDescriptor& d);
float br2vxs(float E, int I, XsDescriptor& d);
float clsxs_old(float E, int I, XsDescriptor& d);
// HBr, first set ("HBR", "HBRV1", "HBR^") and second set ("HBRA" ladder).
float hbrxs(float E, int I, XsDescriptor& d);
float hbrv1xs(float E, int I, XsDescriptor& d);
float hbrpxs(float E, int I, XsDescriptor& d);
float hbraxs(float E, int I, XsDescriptor& d);
float hbrav1xs(float E, int I, XsDescriptor& d);
float hbrav2xs(float E, int I, XsDescriptor& d);
float hbrav3xs(float E, int I, XsDescriptor& d);
// CCl2F2, SO2 and their ions.
float ccl2f2xs(float E, int I, XsDescriptor& d);
float ccl2f2pxs(float E, int I, XsDescriptor& d);
float so2xs(float E, int I, XsDescriptor& d);
float so2pxs(float E, int I, XsDescriptor& d);

}  // namespace duvo
