// The species functions of the cross-section library and the helpers they
// share. Reached from outside only through xsection().
#pragma once

#include <array>
#include <string_view>

#include "sigmabank/carbon_compounds.h"
#include "sigmabank/halogens.h"
#include "sigmabank/silicon_boron.h"
#include "sigmabank/sigmabank.h"

namespace duvo {

// Writes the descriptor values every process of a species function sets:
// TITLE, PRODUCTS(1), ISPCOL, XLIFE = 1e10, IUNK = 0, NPROD = 1, with
// PRODUCTS(2..3) blank. THRESH, XNSCAT, ICOLION, EBAR and EBION are left to
// the caller (set by each process).
inline void set_process(XsDescriptor& d, std::string_view title, std::string_view product, int ispcol) {
  d.TITLE = title;
  d.PRODUCTS[0] = product;
  d.PRODUCTS[1] = "";
  d.PRODUCTS[2] = "";
  d.ISPCOL = ispcol;
  d.XLIFE = 1e10f;
  d.IUNK = 0;
  d.NPROD = 1;
}

// Per-process constants of a species function.
struct ProcessRow {
  std::string_view CTIT;      // title
  std::string_view SPCGIVEA;  // first product
  int ISPCOL;                 // special number
  float THRESH;               // threshold, eV
};

// Argon, lumped model.
float arxs(float E, int I, XsDescriptor& d);
float arsxs(float E, int I, XsDescriptor& d);
float arssxs(float E, int I, XsDescriptor& d);
float arsssxs(float E, int I, XsDescriptor& d);
float arpxs(float E, int I, XsDescriptor& d);
float ar2pxs(float E, int I, XsDescriptor& d);
float arhpxs(float E, int I, XsDescriptor& d);
float arlxs(float E, int I, XsDescriptor& d);
float arlsxs(float E, int I, XsDescriptor& d);
// Argon, resolved levels, AR3S set.
float ar3sxs(float E, int I, XsDescriptor& d);
float ar4smxs(float E, int I, XsDescriptor& d);
float ar4srxs(float E, int I, XsDescriptor& d);
float ar4spmxs(float E, int I, XsDescriptor& d);
float ar4sprxs(float E, int I, XsDescriptor& d);
float ar4pxs(float E, int I, XsDescriptor& d);
float ar4dxs(float E, int I, XsDescriptor& d);
// Argon, resolved levels, AR0 set.
float ar0xs(float E, int I, XsDescriptor& d);
float ar04smxs(float E, int I, XsDescriptor& d);
float ar04srxs(float E, int I, XsDescriptor& d);
float ar04spmxs(float E, int I, XsDescriptor& d);
float ar04sprxs(float E, int I, XsDescriptor& d);
float ar04pxs(float E, int I, XsDescriptor& d);
float ar04dxs(float E, int I, XsDescriptor& d);
// Helium, lumped model and ions.
float hexs(float E, int I, XsDescriptor& d);
float hesxs(float E, int I, XsDescriptor& d);
float hessxs(float E, int I, XsDescriptor& d);
float hesssxs(float E, int I, XsDescriptor& d);
float hezxs(float E, int I, XsDescriptor& d);
float hepxs(float E, int I, XsDescriptor& d);
float he2pxs(float E, int I, XsDescriptor& d);
// Helium, resolved levels.
float he0xs(float E, int I, XsDescriptor& d);
float he23sxs(float E, int I, XsDescriptor& d);
float he21sxs(float E, int I, XsDescriptor& d);
float he23pxs(float E, int I, XsDescriptor& d);
float he21pxs(float E, int I, XsDescriptor& d);
float he3sxs(float E, int I, XsDescriptor& d);
float he3pxs(float E, int I, XsDescriptor& d);
// ------------------------------- nitrogen, oxygen, water, carbon oxides
// Molecular nitrogen, standard set and the fuller set with analytic fits.
float xn2xs(float E, int I, XsDescriptor& d);
float xn2vxs(float E, int I, XsDescriptor& d);
float xn2sxs(float E, int I, XsDescriptor& d);
float xn2axs(float E, int I, XsDescriptor& d);
float xn20xs(float E, int I, XsDescriptor& d);
float xn20vxs(float E, int I, XsDescriptor& d);
float xn20sxs(float E, int I, XsDescriptor& d);
// Atomic nitrogen N(4S) and N(2D).
float xnxs(float E, int I, XsDescriptor& d);
float xnsxs(float E, int I, XsDescriptor& d);
// Positive ions of the nitrogen family.
float xnpxs(float E, int I, XsDescriptor& d);
float xn2pxs(float E, int I, XsDescriptor& d);
float xn3pxs(float E, int I, XsDescriptor& d);
float xn4pxs(float E, int I, XsDescriptor& d);
float xnopxs(float E, int I, XsDescriptor& d);
float xn2opxs(float E, int I, XsDescriptor& d);
float xnhpxs(float E, int I, XsDescriptor& d);
float xnh2pxs(float E, int I, XsDescriptor& d);
float xnh3pxs(float E, int I, XsDescriptor& d);
float xnh4pxs(float E, int I, XsDescriptor& d);
// Nitrogen oxides.
float xnoxs(float E, int I, XsDescriptor& d);
float xno2xs(float E, int I, XsDescriptor& d);
float xn2oxs(float E, int I, XsDescriptor& d);
float xn2ovxs(float E, int I, XsDescriptor& d);
// Ammonia and its radicals.
float xnh3xs(float E, int I, XsDescriptor& d);
float xnh3vxs(float E, int I, XsDescriptor& d);
float xnh2xs(float E, int I, XsDescriptor& d);
float xnhxs(float E, int I, XsDescriptor& d);
// Molecular oxygen, its excited states and ions.
float o2xs(float E, int I, XsDescriptor& d);
float o2vxs(float E, int I, XsDescriptor& d);
float o2sdxs(float E, int I, XsDescriptor& d);
float o2ssxs(float E, int I, XsDescriptor& d);
float o2pxs(float E, int I, XsDescriptor& d);
float o2mxs(float E, int I, XsDescriptor& d);
// Ozone and atomic oxygen.
float o3xs(float E, int I, XsDescriptor& d);
float o3mxs(float E, int I, XsDescriptor& d);
float oxs(float E, int I, XsDescriptor& d);
float osxs(float E, int I, XsDescriptor& d);
float o1sxs(float E, int I, XsDescriptor& d);
float ossxs(float E, int I, XsDescriptor& d);
float osssxs(float E, int I, XsDescriptor& d);
float ossssxs(float E, int I, XsDescriptor& d);
float o3p3pxs(float E, int I, XsDescriptor& d);
float opxs(float E, int I, XsDescriptor& d);
float omxs(float E, int I, XsDescriptor& d);
// Water, hydrogen peroxide and hydroxyl.
float h2oxs(float E, int I, XsDescriptor& d);
float h2ovxs(float E, int I, XsDescriptor& d);
float h2olxs(float E, int I, XsDescriptor& d);
float h2opxs(float E, int I, XsDescriptor& d);
float h2o2xs(float E, int I, XsDescriptor& d);
float ohxs(float E, int I, XsDescriptor& d);
float ohmxs(float E, int I, XsDescriptor& d);
// Carbon oxides.
float coxs(float E, int I, XsDescriptor& d);
float co2xs(float E, int I, XsDescriptor& d);
float co2pxs(float E, int I, XsDescriptor& d);
float copxs(float E, int I, XsDescriptor& d);
// ------------------------- end of nitrogen, oxygen, water, carbon oxides
// ---------------------------------------- hydrogen and the H2/D2 ladder
// Atomic and molecular hydrogen and their ions.
float hxs(float E, int I, XsDescriptor& d);
float hsxs(float E, int I, XsDescriptor& d);
float hssxs(float E, int I, XsDescriptor& d);
float hsssxs(float E, int I, XsDescriptor& d);
float hpxs(float E, int I, XsDescriptor& d);
float hmxs(float E, int I, XsDescriptor& d);
float h2xs(float E, int I, XsDescriptor& d);
float h2sxs(float E, int I, XsDescriptor& d);
float h2pxs(float E, int I, XsDescriptor& d);
float h3pxs(float E, int I, XsDescriptor& d);
// The ladder's sub-dispatcher: serves NAME when it is a level of the ladder
// (IRETURN := 1, the process's special number base + I), otherwise writes
// nothing.
void h2d2data(float& XSECH2D2, int& IRETURN, float E, int I, XsDescriptor& d, const SpeciesName& NAME);
// Level routines of the ladder (reached through h2d2data): H2(v), the atom
// "H1", D2(v) and the atom "D".
float h2v0xs(float E, int I, XsDescriptor& d);
float h2v1xs(float E, int I, XsDescriptor& d);
float h2v2xs(float E, int I, XsDescriptor& d);
float h2v3xs(float E, int I, XsDescriptor& d);
float h2v4xs(float E, int I, XsDescriptor& d);
float h2v5xs(float E, int I, XsDescriptor& d);
float h2v6xs(float E, int I, XsDescriptor& d);
float h2v7xs(float E, int I, XsDescriptor& d);
float h2v8xs(float E, int I, XsDescriptor& d);
float h2v9xs(float E, int I, XsDescriptor& d);
float h2v10xs(float E, int I, XsDescriptor& d);
float h2v11xs(float E, int I, XsDescriptor& d);
float h2v12xs(float E, int I, XsDescriptor& d);
float h2v13xs(float E, int I, XsDescriptor& d);
float h2v14xs(float E, int I, XsDescriptor& d);
float h1xs(float E, int I, XsDescriptor& d);
float d2v0xs(float E, int I, XsDescriptor& d);
float d2v1xs(float E, int I, XsDescriptor& d);
float d2v2xs(float E, int I, XsDescriptor& d);
float d2v3xs(float E, int I, XsDescriptor& d);
float d2v4xs(float E, int I, XsDescriptor& d);
float d2v5xs(float E, int I, XsDescriptor& d);
float d2v6xs(float E, int I, XsDescriptor& d);
float d2v7xs(float E, int I, XsDescriptor& d);
float d2v8xs(float E, int I, XsDescriptor& d);
float d2v9xs(float E, int I, XsDescriptor& d);
float d2v10xs(float E, int I, XsDescriptor& d);
float d2v11xs(float E, int I, XsDescriptor& d);
float d2v12xs(float E, int I, XsDescriptor& d);
float d2v13xs(float E, int I, XsDescriptor& d);
float d2v14xs(float E, int I, XsDescriptor& d);
float d2v15xs(float E, int I, XsDescriptor& d);
float d2v16xs(float E, int I, XsDescriptor& d);
float d2v17xs(float E, int I, XsDescriptor& d);
float d2v18xs(float E, int I, XsDescriptor& d);
float d2v19xs(float E, int I, XsDescriptor& d);
float d2v20xs(float E, int I, XsDescriptor& d);
float dxs(float E, int I, XsDescriptor& d);
// --------------------------------- end of hydrogen and the H2/D2 ladder
// Neon.
float xnexs(float E, int I, XsDescriptor& d);
float xnesxs(float E, int I, XsDescriptor& d);
float xnepxs(float E, int I, XsDescriptor& d);
float xne0xs(float E, int I, XsDescriptor& d);
float xne1s35xs(float E, int I, XsDescriptor& d);
float xne1s24xs(float E, int I, XsDescriptor& d);
float xne2pxs(float E, int I, XsDescriptor& d);
// Krypton.
float xkrxs(float E, int I, XsDescriptor& d);
float xkrsxs(float E, int I, XsDescriptor& d);
float xkrpxs(float E, int I, XsDescriptor& d);
float xkr2pxs(float E, int I, XsDescriptor& d);
float xkr0xs(float E, int I, XsDescriptor& d);
float xkr5smxs(float E, int I, XsDescriptor& d);
float xkr5srxs(float E, int I, XsDescriptor& d);
float xkr5spmxs(float E, int I, XsDescriptor& d);
float xkr5sprxs(float E, int I, XsDescriptor& d);
float xkr5pxs(float E, int I, XsDescriptor& d);
float xkr4dxs(float E, int I, XsDescriptor& d);
float xkr6sxs(float E, int I, XsDescriptor& d);
// Xenon.
float xexs(float E, int I, XsDescriptor& d);
float xesxs(float E, int I, XsDescriptor& d);
float xessxs(float E, int I, XsDescriptor& d);
float xesssxs(float E, int I, XsDescriptor& d);
float xepxs(float E, int I, XsDescriptor& d);
float xe2pxs(float E, int I, XsDescriptor& d);
float xegxs(float E, int I, XsDescriptor& d);
float xe6smxs(float E, int I, XsDescriptor& d);
float xe6srxs(float E, int I, XsDescriptor& d);
float xe6spmxs(float E, int I, XsDescriptor& d);
float xe6sprxs(float E, int I, XsDescriptor& d);
float xe6pxs(float E, int I, XsDescriptor& d);
float xe5dxs(float E, int I, XsDescriptor& d);
float xe7sxs(float E, int I, XsDescriptor& d);
float xe7pxs(float E, int I, XsDescriptor& d);
// Sodium.
float xnaxs(float E, int I, XsDescriptor& d);
float xna3pxs(float E, int I, XsDescriptor& d);
float xnapxs(float E, int I, XsDescriptor& d);
// Copper ("CU*" is served by cu2dxs, "CU**" by cu2pxs).
float cuxs(float E, int I, XsDescriptor& d);
float cu2dxs(float E, int I, XsDescriptor& d);
float cu2pxs(float E, int I, XsDescriptor& d);
float cupxs(float E, int I, XsDescriptor& d);
// Aluminium and titanium.
float alxs(float E, int I, XsDescriptor& d);
float alsxs(float E, int I, XsDescriptor& d);
float alssxs(float E, int I, XsDescriptor& d);
float alpxs(float E, int I, XsDescriptor& d);
float tixs(float E, int I, XsDescriptor& d);
float tisxs(float E, int I, XsDescriptor& d);
// Beryllium.
float bexs(float E, int I, XsDescriptor& d);
float be1xs(float E, int I, XsDescriptor& d);
float be2xs(float E, int I, XsDescriptor& d);
float be3xs(float E, int I, XsDescriptor& d);
float be4xs(float E, int I, XsDescriptor& d);
float be5xs(float E, int I, XsDescriptor& d);
float be6xs(float E, int I, XsDescriptor& d);
float be7xs(float E, int I, XsDescriptor& d);
float be8xs(float E, int I, XsDescriptor& d);
float be9xs(float E, int I, XsDescriptor& d);
// Mercury, lumped model and isotopes.
float hgxs(float E, int I, XsDescriptor& d);
float hgsxs(float E, int I, XsDescriptor& d);
float hg196xs(float E, int I, XsDescriptor& d);
float hg198xs(float E, int I, XsDescriptor& d);
float hg199xs(float E, int I, XsDescriptor& d);
float hg200xs(float E, int I, XsDescriptor& d);
float hg201xs(float E, int I, XsDescriptor& d);
float hg202xs(float E, int I, XsDescriptor& d);
float hg204xs(float E, int I, XsDescriptor& d);
float hg196sxs(float E, int I, XsDescriptor& d);
float hg198sxs(float E, int I, XsDescriptor& d);
float hg199sxs(float E, int I, XsDescriptor& d);
float hg200sxs(float E, int I, XsDescriptor& d);
float hg201sxs(float E, int I, XsDescriptor& d);
float hg202sxs(float E, int I, XsDescriptor& d);
float hg204sxs(float E, int I, XsDescriptor& d);
// Mercury, resolved levels, and mercury bromide.
float hg61s0xs(float E, int I, XsDescriptor& d);
float hg63p0xs(float E, int I, XsDescriptor& d);
float hg63p1xs(float E, int I, XsDescriptor& d);
float hg63p2xs(float E, int I, XsDescriptor& d);
float hg61p1xs(float E, int I, XsDescriptor& d);
float hg63djxs(float E, int I, XsDescriptor& d);
float hg73s1xs(float E, int I, XsDescriptor& d);
float hgbr2xs(float E, int I, XsDescriptor& d);
// Caesium, lumped levels and ion.
float csxs(float E, int I, XsDescriptor& d);
float cs6pxs(float E, int I, XsDescriptor& d);
float cs5dxs(float E, int I, XsDescriptor& d);
float cs7sxs(float E, int I, XsDescriptor& d);
float cs7pxs(float E, int I, XsDescriptor& d);
float cspxs(float E, int I, XsDescriptor& d);
// Caesium, fine-structure levels.
float cs6sxs(float E, int I, XsDescriptor& d);
float cs6p12xs(float E, int I, XsDescriptor& d);
float cs6p32xs(float E, int I, XsDescriptor& d);
float cs5d32xs(float E, int I, XsDescriptor& d);
float cs5d52xs(float E, int I, XsDescriptor& d);
float cs7s12xs(float E, int I, XsDescriptor& d);
float cs7p12xs(float E, int I, XsDescriptor& d);
float cs7p32xs(float E, int I, XsDescriptor& d);
float csrydxs(float E, int I, XsDescriptor& d);
// Retired sets: no name is routed to them; they give the descriptors and 0
// (c2f4xs_old also its tabulated cross sections).
float arxs_old(float E, int I, XsDescriptor& d);
float c2f4xs_old(float E, int I, XsDescriptor& d);
float h2oxs_old(float E, int I, XsDescriptor& d);
float acl2xs(float E, int I, XsDescriptor& d);
float c2h2xs_old(float E, int I, XsDescriptor& d);
float bcl3xs_old(float E, int I, XsDescriptor& d);
float bf3xs_old(float E, int I, XsDescriptor& d);
float xnf3axs_original(float E, int I, XsDescriptor& d);
float tr_cl2xs(float E, int I, XsDescriptor& d);
float tr_clxs(float E, int I, XsDescriptor& d);
float tr_clsxs(float E, int I, XsDescriptor& d);
float tr_clmxs(float E, int I, XsDescriptor& d);
// Charged clusters, dust and names without data.
float xionxs(float E, int I, XsDescriptor& d);
float duxs(float E, int I, XsDescriptor& d);
float dustmxs(float E, int I, XsDescriptor& d, int IDUSTENTRY, float DRAD);
float xsection_generic(const SpeciesName& NAME, float E, int I, XsDescriptor& d);
float aexs_dummy(float E, int I, XsDescriptor& d);

}  // namespace duvo
