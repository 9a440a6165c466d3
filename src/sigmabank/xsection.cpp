// The species dispatcher: species name -> cross-section function.
#include <algorithm>
#include <iterator>
#include <string>

#include "common/errors.h"
#include "common/messages.h"
#include "sigmabank/sigmabank.h"
#include "sigmabank/species.h"
#include "sigmabank_state.h"

namespace duvo {

namespace {

// The routing table, in the order the names are tried.
constexpr XsRoute kRoutes[] = {
    {"AR", arxs, 5},
    {"AR*", arsxs, 5},
    {"AR**", arssxs, 5},
    {"AR***", arsssxs, 5},
    {"AR^", arpxs, 2},
    {"AR3S", ar3sxs, 13},
    {"AR4SM", ar4smxs, 8},
    {"AR4SR", ar4srxs, 8},
    {"AR4SPM", ar4spmxs, 8},
    {"AR4SPR", ar4sprxs, 8},
    {"AR4P", ar4pxs, 8},
    {"AR4D", ar4dxs, 8},
    {"AR0", ar0xs, 13},
    {"AR04SM", ar04smxs, 8},
    {"AR04SR", ar04srxs, 8},
    {"AR04SPM", ar04spmxs, 8},
    {"AR04SPR", ar04sprxs, 8},
    {"AR04P", ar04pxs, 8},
    {"AR04D", ar04dxs, 8},
    {"AR2^", ar2pxs, 2},
    {"ARH^", arhpxs, 2},
    {"ARL", arlxs, 5},
    {"ARL*", arlsxs, 5},
    {"HE", hexs, 5},
    {"HEZ", hezxs, 3},
    {"HE*", hesxs, 5},
    {"HE**", hessxs, 5},
    {"HE***", hesssxs, 5},
    {"HE0", he0xs, 8},
    {"HE23S", he23sxs, 8},
    {"HE21S", he21sxs, 8},
    {"HE23P", he23pxs, 8},
    {"HE21P", he21pxs, 8},
    {"HE3S", he3sxs, 8},
    {"HE3P", he3pxs, 8},
    {"HE^", hepxs, 2},
    {"HE2^", he2pxs, 2},
    {"N2", xn2xs, 18},
    {"N2V", xn2vxs, 4},
    {"N2*", xn2sxs, 5},
    {"N20", xn20xs, 27},
    {"N20V", xn20vxs, 4},
    {"N20*", xn20sxs, 4},
    {"N2AP1S", xn2axs, 3},
    {"N2^", xn2pxs, 2},
    {"N4^", xn4pxs, 2},
    {"N3^", xn3pxs, 2},
    {"N", xnxs, 4},
    {"N*", xnsxs, 4},
    {"N^", xnpxs, 2},
    {"H2", h2xs, 11},
    {"H2*", h2sxs, 3},
    {"H2^", h2pxs, 4},
    {"H3^", h3pxs, 6},
    {"H", hxs, 5},
    {"H*", hsxs, 5},
    {"H**", hssxs, 5},
    {"H***", hsssxs, 5},
    {"H^", hpxs, 2},
    {"H-", hmxs, 2},
    {"SI", sixs, 10},
    {"SIH4", sih4xs, 14},
    {"SIH3", sih3xs, 1},
    {"SIH2", sih2xs, 1},
    {"SIH3^", sih3pxs, 2},
    {"SIH2^", sih2pxs, 2},
    {"SIH3N^", sih3npxs, 2},
    {"SIH4N^", sih4npxs, 2},
    {"SI2H6", si2h6xs, 12},
    {"SI2H6^", si2h6pxs, 1},
    {"SI2H5^", si2h5pxs, 2},
    {"SI2H4^", si2h4pxs, 1},
    {"SI2H2^", si2h2pxs, 2},
    {"GEH4", geh4xs, 14},
    {"GEH3", geh3xs, 1},
    {"GEH2", geh2xs, 1},
    {"GEH3^", geh3pxs, 2},
    {"GEH2^", geh2pxs, 2},
    // carbon compounds: methane family, fluorocarbons, CHF3
    {"CH2", ch2xs, 11},
    {"CH3", ch3xs, 12},
    {"CH4", ch4xs, 14},
    {"CHX", chxxs, 3},
    {"CHX^", chxpxs, 2},
    {"CH3OH", ch3ohxs, 15},
    {"CF4Z", cf4zxs, 7},
    {"CF4", cf4xs, 14},
    {"CHF3", chf3xs, 19},
    {"CF3O2", cf3o2xs, 1},
    {"COF2", cof2xs, 1},
    {"CF3", cf3xs, 9},
    {"C2F4", c2f4xs, 7},
    {"C2F40", c2f40xs, 30},
    {"C2F5", c2f5xs, 10},
    {"C2F6", c2f6xs, 10},
    {"C4F6", c4f6xs, 15},
    {"C4F8", c4f8xs, 11},
    {"C5F8", c5f8xs, 5},
    {"CF3^", cf3pxs, 2},
    {"CF3-", cf3mxs, 1},
    {"CF2", cf2xs, 8},
    {"CF2^", cf2pxs, 2},
    {"CF", cfxs, 4},
    // end of carbon compounds
    {"O2", o2xs, 18},
    {"O2V", o2vxs, 13},
    {"O2*", o2sdxs, 19},
    {"O2*1S", o2ssxs, 19},
    {"O2^", o2pxs, 2},
    {"O2-", o2mxs, 2},
    {"O3", o3xs, 6},
    {"O3-", o3mxs, 1},
    {"O", oxs, 8},
    {"O*", osxs, 3},
    {"O1S", o1sxs, 3},
    {"O**", ossxs, 3},
    {"O***", osssxs, 3},
    {"O****", ossssxs, 3},
    {"O3P3P", o3p3pxs, 3},
    {"O^", opxs, 1},
    {"NO", xnoxs, 15},
    {"NO^", xnopxs, 2},
    {"NO2", xno2xs, 3},
    {"N2O", xn2oxs, 13},
    {"N2OV", xn2ovxs, 13},
    {"N2O^", xn2opxs, 2},
    {"NA", xnaxs, 11},
    {"NA3P", xna3pxs, 3},
    {"NA^", xnapxs, 2},
    {"NH3", xnh3xs, 9},
    {"NH3V", xnh3vxs, 7},
    {"NH2", xnh2xs, 9},
    {"NH", xnhxs, 7},
    {"NH^", xnhpxs, 2},
    {"NH2^", xnh2pxs, 2},
    {"NH3^", xnh3pxs, 2},
    {"NH4^", xnh4pxs, 2},
    {"F2", f2xs, 8},
    {"F2^", f2pxs, 2},
    {"F-", fmxs, 1},
    {"F^", fpxs, 2},
    {"F", fxs, 12},
    {"F*", fsxs, 3},
    {"NE", xnexs, 4},
    {"NE*", xnesxs, 3},
    {"NE0", xne0xs, 6},
    {"NE1S24", xne1s24xs, 4},
    {"NE1S35", xne1s35xs, 4},
    {"NE2P", xne2pxs, 5},
    {"NE^", xnepxs, 2},
    {"KR", xkrxs, 4},
    {"KR*", xkrsxs, 4},
    {"KR^", xkrpxs, 2},
    {"KR0", xkr0xs, 9},
    {"KR5SM", xkr5smxs, 9},
    {"KR5SR", xkr5srxs, 9},
    {"KR5SPM", xkr5spmxs, 9},
    {"KR5SPR", xkr5sprxs, 9},
    {"KR5P", xkr5pxs, 9},
    {"KR4D", xkr4dxs, 9},
    {"KR6S", xkr6sxs, 9},
    {"KR2^", xkr2pxs, 3},
    {"XE", xexs, 5},
    {"XE*", xesxs, 4},
    {"XE**", xessxs, 4},
    {"XE***", xesssxs, 3},
    {"XEG", xegxs, 10},
    {"XE6SM", xe6smxs, 10},
    {"XE6SR", xe6srxs, 10},
    {"XE6SPM", xe6spmxs, 10},
    {"XE6SPR", xe6sprxs, 10},
    {"XE6P", xe6pxs, 10},
    {"XE5D", xe5dxs, 10},
    {"XE7S", xe7sxs, 10},
    {"XE7P", xe7pxs, 10},
    {"XE2^", xe2pxs, 2},
    {"XE^", xepxs, 2},
    {"H2O", h2oxs, 19},
    {"H2OV", h2ovxs, 20},
    {"H2OL", h2olxs, 14},
    {"H2O^", h2opxs, 2},
    {"H2O2", h2o2xs, 3},
    {"OH-", ohmxs, 2},
    {"OH", ohxs, 20},
    {"CO2", co2xs, 13},
    {"CO2^", co2pxs, 2},
    {"O-", omxs, 2},
    {"CCL4", ccl4xs, 15},
    {"CCL3^", ccl3pxs, 2},
    {"CL2", cl2xs, 7},
    {"CL2V", cl2vxs, 7},
    {"CL2^", cl2pxs, 2},
    {"CL", clxs, 10},
    {"CL*", clsxs, 6},
    {"CL**", clssxs, 6},
    {"CL***", clsssxs, 6},
    {"CL^", clpxs, 2},
    {"CL20", cl20xs, 20},
    {"CL20V1", cl20v1xs, 20},
    {"CL20V2", cl20v2xs, 20},
    {"CL20V3", cl20v3xs, 20},
    {"CL20V4", cl20v4xs, 20},
    {"CL20V5", cl20v5xs, 20},
    {"CL20*", cl20sxs, 3},
    {"CL32", cl32xs, 11},
    {"CL12", cl12xs, 11},
    {"CL32-", cl32mxs, 3},
    {"CL0^", cl0pxs, 3},
    {"HF", hfxs, 6},
    {"HFV1", hfv1xs, 6},
    {"HFV2", hfv2xs, 6},
    {"HCL", hclxs, 6},
    {"HCLV1", hclv1xs, 5},
    {"HCLV2", hclv2xs, 5},
    {"HCL^", hclpxs, 2},
    {"CL-", clmxs, 2},
    {"HBR", hbrxs, 9},
    {"HBRV1", hbrv1xs, 9},
    {"HBR^", hbrpxs, 2},
    {"HBRA", hbraxs, 10},
    {"HBRAV1", hbrav1xs, 10},
    {"HBRAV2", hbrav2xs, 10},
    {"HBRAV3", hbrav3xs, 10},
    {"BE", bexs, 11},
    {"BE1", be1xs, 11},
    {"BE2", be2xs, 11},
    {"BE3", be3xs, 11},
    {"BE4", be4xs, 11},
    {"BE5", be5xs, 11},
    {"BE6", be6xs, 11},
    {"BE7", be7xs, 11},
    {"BE8", be8xs, 11},
    {"BE9", be9xs, 11},
    {"BR", brxs, 10},
    {"BR*", brsxs, 1},
    {"BR^", brpxs, 2},
    {"BR-", brmxs, 2},
    {"BR2", br2xs, 9},
    {"BR2V", br2vxs, 9},
    {"CCL2F2", ccl2f2xs, 6},
    {"CCL2F2^", ccl2f2pxs, 2},
    {"SO2", so2xs, 6},
    {"SO2^", so2pxs, 2},
    // carbon compounds: ethane, ethylene, QZ, acetylene
    {"C2H6", c2h6xs, 7},
    {"C2H6V24", c2h6v24xs, 7},
    {"C2H6V13", c2h6v13xs, 7},
    {"C2H4", c2h4xs, 7},
    {"C2H4^", c2h4pxs, 2},
    {"QZ", xqzxs, 5},
    {"QZ^", xqzpxs, 2},
    {"C2H2", c2h2xs, 9},
    {"C2H2^", c2h2pxs, 2},
    // end of carbon compounds
    {"BCL3", bcl3xs, 10},
    {"BCL3V", bcl3vxs, 10},
    {"BCL3^", bcl3pxs, 2},
    {"BCL2", bcl2xs, 2},
    {"BCL2^", bcl2pxs, 2},
    {"SICL4", sicl4xs, 2},
    {"SICL3", sicl3xs, 2},
    {"SICL2", sicl2xs, 9},
    {"SICL", siclxs, 2},
    {"SICL2^", sicl2pxs, 2},
    {"BF3", bf3xs, 9},
    {"BF2", bf2xs, 7},
    {"BF2^", bf2pxs, 2},
    {"BF", bfxs, 4},
    {"BF^", bfpxs, 2},
    {"B", bxs, 7},
    {"B^", bpxs, 2},
    {"HG", hgxs, 7},
    {"HG*", hgsxs, 3},
    {"HG196", hg196xs, 7},
    {"HG198", hg198xs, 7},
    {"HG199", hg199xs, 7},
    {"HG200", hg200xs, 7},
    {"HG201", hg201xs, 7},
    {"HG202", hg202xs, 7},
    {"HG204", hg204xs, 7},
    {"HG196*", hg196sxs, 3},
    {"HG198*", hg198sxs, 3},
    {"HG199*", hg199sxs, 3},
    {"HG200*", hg200sxs, 3},
    {"HG201*", hg201sxs, 3},
    {"HG202*", hg202sxs, 3},
    {"HG204*", hg204sxs, 3},
    {"HG61S0", hg61s0xs, 7},
    {"HG63P0", hg63p0xs, 8},
    {"HG63P1", hg63p1xs, 8},
    {"HG63P2", hg63p2xs, 8},
    {"HG63DJ", hg63djxs, 5},
    {"HG61P1", hg61p1xs, 6},
    {"HG73S1", hg73s1xs, 5},
    {"HGBR2", hgbr2xs, 8},
    {"CU", cuxs, 7},
    {"CU*", cu2dxs, 12},
    {"CU**", cu2pxs, 11},
    {"CU^", cupxs, 2},
    {"AL", alxs, 12},
    {"AL*", alsxs, 5},
    {"AL**", alssxs, 3},
    {"AL^", alpxs, 2},
    {"TI", tixs, 12},
    {"TI*", tisxs, 3},
    {"CO", coxs, 20},
    {"CO^", copxs, 2},
    {"SIF4", sif4xs, 8},
    {"SIF3", sif3xs, 1},
    {"SIF2", sif2xs, 1},
    {"SIF3^", sif3pxs, 2},
    {"SIF3-", sif3nxs, 1},
    {"NF3", xnf3xs, 10},
    {"NF2", xnf2xs, 7},
    {"NF", xnfxs, 4},
    {"NF3A", xnf3axs, 11},
    {"NF2A", xnf2axs, 6},
    {"NFA", xnfaxs, 5},
    {"NF3B", xnf3bxs, 11},
    {"NF2B", xnf2bxs, 9},
    {"NFB", xnfbxs, 9},
    {"NF3C", xnf3cxs, 11},
    {"NF2C", xnf2cxs, 10},
    {"NFC", xnfcxs, 10},
    {"NF1D", xnf1dxs, 2},
    {"NF1S", xnf1sxs, 2},
    {"SF6", sf6xs, 9},
    {"SF5", sf5xs, 4},
    {"SF4", sf4xs, 3},
    {"SF3", sf3xs, 3},
    {"SF2", sf2xs, 3},
    {"SF", sfxs, 3},
    {"S", sxs, 2},
    {"CH2F2", ch2f2xs, 8},  // carbon compounds: difluoromethane
    {"CS", csxs, 6},
    {"CS6P", cs6pxs, 6},
    {"CS5D", cs5dxs, 6},
    {"CS7S", cs7sxs, 6},
    {"CS7P", cs7pxs, 6},
    {"CS6S", cs6sxs, 10},
    {"CS6P12", cs6p12xs, 10},
    {"CS6P32", cs6p32xs, 10},
    {"CS5D32", cs5d32xs, 10},
    {"CS5D52", cs5d52xs, 10},
    {"CS7S12", cs7s12xs, 10},
    {"CS7P12", cs7p12xs, 10},
    {"CS7P32", cs7p32xs, 10},
    {"CSRYD", csrydxs, 10},
    {"CS^", cspxs, 2},
};
static_assert(std::size(kRoutes) == 345);

// Levels of the H2 and D2 ladder: level routine, number of processes and the
// base of their special numbers (special number = process number + base).
constexpr H2D2Route kH2D2[] = {
    {"H2V0", h2v0xs, 52, 5000},   {"H2V1", h2v1xs, 23, 5060},   {"H2V2", h2v2xs, 24, 5090},
    {"H2V3", h2v3xs, 25, 5120},   {"H2V4", h2v4xs, 22, 5150},   {"H2V5", h2v5xs, 22, 5180},
    {"H2V6", h2v6xs, 22, 5210},   {"H2V7", h2v7xs, 22, 5240},   {"H2V8", h2v8xs, 22, 5270},
    {"H2V9", h2v9xs, 22, 5300},   {"H2V10", h2v10xs, 20, 5330}, {"H2V11", h2v11xs, 17, 5360},
    {"H2V12", h2v12xs, 16, 5380}, {"H2V13", h2v13xs, 15, 5400}, {"H2V14", h2v14xs, 12, 5420},
    {"H1", h1xs, 4, 5440},        {"D2V0", d2v0xs, 56, 5460},   {"D2V1", d2v1xs, 35, 5520},
    {"D2V2", d2v2xs, 35, 5570},   {"D2V3", d2v3xs, 34, 5620},   {"D2V4", d2v4xs, 33, 5670},
    {"D2V5", d2v5xs, 32, 5720},   {"D2V6", d2v6xs, 31, 5770},   {"D2V7", d2v7xs, 30, 5820},
    {"D2V8", d2v8xs, 29, 5870},   {"D2V9", d2v9xs, 28, 5910},   {"D2V10", d2v10xs, 27, 5950},
    {"D2V11", d2v11xs, 24, 5990}, {"D2V12", d2v12xs, 23, 6030}, {"D2V13", d2v13xs, 22, 6060},
    {"D2V14", d2v14xs, 21, 6090}, {"D2V15", d2v15xs, 19, 6120}, {"D2V16", d2v16xs, 18, 6150},
    {"D2V17", d2v17xs, 17, 6180}, {"D2V18", d2v18xs, 16, 6210}, {"D2V19", d2v19xs, 15, 6240},
    {"D2V20", d2v20xs, 14, 6270}, {"D", dxs, 4, 6300},
};
static_assert(std::size(kH2D2) == 38);

// Values kept across calls of the dispatcher.
int IRETURN = 0;
float XSECH2D2 = 0.0f;

}  // namespace

// The sub-dispatcher of the H2/D2 ladder, reached after the routing table:
// the first level whose name matches serves the call, IRETURN becomes 1 and
// a process the level has carries the ladder-wide special number base + I (a
// process number outside the level keeps the neutral descriptor). Without a
// match nothing is written.
void h2d2data(float& XSECH2D2, int& IRETURN, float E, int I, XsDescriptor& d, const SpeciesName& NAME) {
  for (const auto& r : kH2D2) {
    if (NAME == r.name) {
      XSECH2D2 = r.fn(E, I, d);
      IRETURN = 1;
      if (I >= 1 && I <= r.nproc) d.ISPCOL = r.base + I;
      return;
    }
  }
}

void no_process(XsDescriptor& d) {
  d.THRESH = 0.0f;
  d.XNSCAT = 0.0f;
  d.ICOLION = 0;
  d.TITLE = "";
  d.XLIFE = 1e10f;
  d.IUNK = 0;
  d.ISPCOL = 0;
  d.PRODUCTS = {SpeciesName(""), SpeciesName(""), SpeciesName("")};
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  d.NPROD = 0;
}

std::span<const XsRoute> xsection_routes() { return kRoutes; }
std::span<const H2D2Route> h2d2_routes() { return kH2D2; }

float xsection(float E, int I, XsDescriptor& d, const SpeciesName& NAME) {
  // Every output is written on every call: start from the neutral descriptor
  // so that nothing a species function leaves alone keeps a stale value.
  no_process(d);
  for (const auto& r : kRoutes) {
    if (NAME == r.name) {
      return r.fn(E, I, d);
    }
  }
  IRETURN = 0;
  h2d2data(XSECH2D2, IRETURN, E, I, d, NAME);
  if (IRETURN == 1) return XSECH2D2;
  if (NAME == "SIHX-" || NAME == "GEHX-") {
    const float xs = xionxs(E, I, d);
    if (d.NPROD > 0) d.PRODUCTS[0] = NAME;  // the cluster is its own product
    return xs;
  }
  if (NAME == "DU") return duxs(E, I, d);
  const int ndust = std::clamp(workaidust.IDUST[kDustNamesMax], 0, kDustNamesMax);
  for (int k = 0; k < ndust; ++k) {
    if (NAME == workchar2.DUSTNAMES[k]) {
      return dustmxs(E, I, d, workaidust.IDUST[k], static_cast<float>(workadust.DUSTRADIUS));
    }
  }
  return xsection_generic(NAME, E, I, d);
}

float xsection(float E, int I, float& THRESH, float& XNSCAT, int& ICOLION, ProcessTitle& TITLE, float& XLIFE,
               const SpeciesName& NAME, int& IUNK, int& ISPCOL, std::array<SpeciesName, 3>& PRODUCTS, float& EBAR,
               float& EBION, int& NPROD) {
  XsDescriptor d;
  const float xs = xsection(E, I, d, NAME);
  THRESH = d.THRESH;
  XNSCAT = d.XNSCAT;
  ICOLION = d.ICOLION;
  TITLE = d.TITLE;
  XLIFE = d.XLIFE;
  IUNK = d.IUNK;
  ISPCOL = d.ISPCOL;
  PRODUCTS = d.PRODUCTS;
  EBAR = d.EBAR;
  EBION = d.EBION;
  NPROD = d.NPROD;
  return xs;
}

double xsectiond(double E, int I, XsDescriptorD& dd, const SpeciesName& NAME) {
  const float e32 = static_cast<float>(E);
  const float DRAD = static_cast<float>(workadust.DUSTRADIUS);
  XsDescriptor d;
  no_process(d);
  float xs = 0.0f;
  bool dust = false;
  const int ndust = std::clamp(workaidust.IDUST[kDustNamesMax], 0, kDustNamesMax);
  for (int k = 0; k < ndust && !dust; ++k) {
    if (NAME == workchar2.DUSTNAMES[k]) {
      xs = dustmxs(e32, I, d, workaidust.IDUST[k], DRAD);
      dust = true;
    }
  }
  if (!dust) xs = xsection(e32, I, d, NAME);
  dd.THRESH = d.THRESH;
  dd.XNSCAT = d.XNSCAT;
  dd.ICOLION = d.ICOLION;
  dd.TITLE = d.TITLE;
  dd.XLIFE = d.XLIFE;
  dd.IUNK = d.IUNK;
  dd.ISPCOL = d.ISPCOL;
  dd.PRODUCTS = d.PRODUCTS;
  dd.EBAR = d.EBAR;
  dd.EBION = d.EBION;
  dd.NPROD = d.NPROD;
  return xs;
}

XsCallCounters hold_first_call_notices() {
  const XsCallCounters saved = xscalls;
  xscalls.arxs_INUMCALL = std::max(saved.arxs_INUMCALL, 1);
  xscalls.ar3sxs_INUMCALL = std::max(saved.ar3sxs_INUMCALL, 1);
  xscalls.geh4xs_ICALLS = 1;
  return saved;
}

void restore_call_counters(const XsCallCounters& saved) { xscalls = saved; }

}  // namespace duvo
