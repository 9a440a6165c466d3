// Superelastic processes: the reverse of an inelastic excitation, supplied to
// the process tables for the excited species of every superelastic reaction
// of the mechanism.
#include <cstdint>
#include <string>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "services/electron_species.h"
#include "sigmabank/sigmabank.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workvok.h"

namespace duvo {

namespace {

// Builds the reverse of inelastic excitations in two stages. check_for_super scans the mechanism,
// ties the excited species of a superelastic reaction to the species its inelastic counterpart
// starts from, and stops the run when that link is missing. add_super then follows the link for
// species J, finds the partner's matching process and turns its cross section into the reverse
// one. The ISUP arrays carry the link, so check_for_super has to run first.
constexpr float kEvToVsq = 3.512635e15f;  // squared speed (cm^2/s^2) per eV

// The species of a reactant pair that is not the electron: the first slot,
// or the second when the first holds the electrons.
std::int32_t heavy_reactant(int m) {
  // The result may be a number that is no species, so callers test it with is_species.
  const std::int32_t first = workjexi1.IRXSPEC(1, m);
  return first == electron_species() ? workjexi1.IRXSPEC(2, m) : first;
}

bool is_species(std::int32_t s) { return s >= 1 && s <= species_count(); }

// Saved scratch values of add_super (no caller reads them).
struct AddSuperScratch {
  int I = 0;
  int IWHICH_INELASTIC = 0;
  float EINEL = 0.0f;
  float EINELA = 0.0f;
  float EE = 0.0f;
};
AddSuperScratch scratch;
DUVO_STATE_RESET(add_super_scratch, [] { scratch = {}; })

}  // namespace

// THRESH is left to the caller, because store_species_process keeps its sign while add_super
// stores it negated.
void store_process_descriptors(int p, const XsDescriptor& d) {
  vokworkar1.ANISO(p, 1) = d.XNSCAT;
  vokworkai.IONIZ(p) = d.ICOLION;
  vokworkchar1.PTITLE(p) = d.TITLE;
  vokworkai.IKIND(p) = d.IUNK;
  vokworkai.ISPCOL(p) = d.ISPCOL;
  vokworkar1.EBAR(p) = d.EBAR;
  vokworkar1.EBION(p) = d.EBION;
  vokworkai.NPROD(p) = d.NPROD;
}

void store_species_process(int p, int J, const XsDescriptor& d) {
  vokworkar1.THRESH(p) = d.THRESH;
  store_process_descriptors(p, d);
  vokworkai.ISPTARG(p) = J;
  for (int m = 1; m <= std::clamp(d.NPROD, 0, 3); ++m) vokworkchar2.PPROD(p, m) = d.PRODUCTS[m - 1];
}

void check_for_super() {
  Vokworkai& ai = vokworkai;
  const int nspec = species_count();
  const int nreac = reaction_count();
  for (int s = 1; s <= nspec; ++s) {
    ai.ISUPER(s) = 0;
    ai.ISUPPART(s) = 0;
  }
  for (int m = 1; m <= nreac; ++m) {
    // A nonzero ISUPNUM marks reaction m as superelastic and gives the ISPECNUM of the reaction it
    // reverses. With ISUPNUM = 3, the reaction whose ISPECNUM is 3 supplies the partner; if
    // several match, the last one counts.
    const std::int32_t ref = workjexi1.ISUPNUM(m);
    if (ref == 0) continue;
    const std::int32_t h = heavy_reactant(m);
    std::int32_t partner = 0;
    for (int q = 1; q <= nreac; ++q)
      if (workjexi1.ISPECNUM(q) == ref) partner = heavy_reactant(q);
    if (is_species(h)) {
      ai.ISUPER(h) = 1;
      ai.ISUPREF(h) = ref;
      ai.ISUPSPN(h) = workjexi1.ISPECNUM(m);
      ai.ISUPPART(h) = is_species(partner) ? partner : 0;
    }
    if (!is_species(h) || !is_species(partner)) {
      const SpeciesName name = is_species(h) ? workjexc1.SPNAME(h) : SpeciesName("");
      stop_with_message(Sink::ReportOnly,
                        format_lines("(/,1X,A,/,1X,A,/,1X,A,/,1X,A,A10,A,/,1X,I4,A)", "**** ERROR ****",
                                     "Did not find corresponding inelastic", "collision partner for superelastic",
                                     "collision with ", name, " (reaction number ", m, ")."));
    }
  }
}

void add_super(int J, int MODE, int NBINS) {
  Workjexi2& i2 = workjexi2;
  Vokworkai& ai = vokworkai;
  Vokworkar1& ar = vokworkar1;
  if (vokworkbi.NPROC + 1 > IREACDIM)
    stop_with_message(Sink::ReportFirst,
                      format_lines("(/,/,5X,A,I4,A,I4,A,/,5X,A)", "**** NUMBER OF REACTIONS = ", vokworkbi.NPROC + 1,
                                   " > IREACDIM = ", IREACDIM, " ****", "**** INCREASE IREACDIM IN jexa.mac ****"));
  const int p = count_process();
  const std::int32_t h = ai.ISUPPART(J);
  const SpeciesName partner = is_species(h) ? workjexc1.SPNAME(h) : SpeciesName("");
  const int partner_processes = is_species(h) ? ai.ICOLLSP(h) : 0;

  // The partner's inelastic process that the superelastic reaction reverses.
  XsDescriptor d;
  scratch.IWHICH_INELASTIC = 0;
  for (scratch.I = 1; scratch.I <= partner_processes; ++scratch.I) {
    // Called for the descriptor alone: the energy is a token value and the returned cross section
    // is dropped.
    xsection(1.0e-10f, scratch.I, d, partner);
    // Must come before the test below, which reads the ISPCOL just stored.
    store_process_descriptors(p, d);
    scratch.EINEL = d.THRESH;
    if (ai.ISPCOL(p) == ai.ISUPREF(J)) {
      scratch.IWHICH_INELASTIC = scratch.I;
      break;
    }
  }
  if (scratch.IWHICH_INELASTIC == 0)
    stop_with_message(Sink::ReportOnly,
                      format_lines("(/,1X,A,/,1X,A,/,1X,A,/,1X,A,A10,A,/,1X,A,A10,A)", "**** ERROR ****",
                                   "Did not find corresponding inelastic", "collision reaction for superelastic",
                                   "collision with ", workjexc1.SPNAME(J), " (inelastic ", "partner ", partner, ")."));

  if (MODE == 2) {
    for (int n = 1; n <= NBINS; ++n) {
      const float e = ar.V2BIN(n) / kEvToVsq;
      // The forward process is evaluated one threshold higher. For a threshold of 11.5 eV and e =
      // 1 eV, EE is 12.5 and the forward value is multiplied by 12.5 / 1.001. The added 0.001 eV
      // keeps the quotient finite at e = 0.
      scratch.EE = scratch.EINEL + e;
      const float forward = xsection(scratch.EE, scratch.IWHICH_INELASTIC, d, partner);
      store_process_descriptors(p, d);
      scratch.EINELA = d.THRESH;
      // Detailed balance with equal statistical weights of the two states.
      workglobal_vok.XSEC(p, n) = forward * scratch.EE / (e + 0.001f);
    }
  }

  // The slot still holds descriptors of the forward process. They are replaced here by those of
  // the reverse one, so this has to follow the energy loop, which stores them again at each
  // energy.
  ai.IKIND(p) = 0;
  ai.NPROD(p) = 1;
  ai.ISPCOL(p) = ai.ISUPSPN(J);
  vokworkchar2.PPROD(p, 1) = partner;
  ar.THRESH(p) = -scratch.EINEL;
  // A negative loss is an energy gain: a threshold of 11.5 eV becomes about -4.04e16 in squared
  // speed.
  ar.ELOSS(p) = -scratch.EINEL * kEvToVsq;
  workglobal_vok.XSECFAC(p) = 1.0f;
  ai.ISPTARG(p) = J;
  ar.XMASSP(p) = ar.XMASSSP(J);
  vokworkchar1.PTITLE(p) = "SUPER: " + std::string(workjexc1.SPNAME(J).view()) + " > " + std::string(partner.view());
  // A charged target takes IONSCAT as its factor in place of 1, unless the descriptor marked the
  // process in IONIZ.
  if (ai.ICHGSP(J) != 0 && ai.IONIZ(p) == 0) workglobal_vok.XSECFAC(p) = static_cast<float>(i2.IONSCAT);
  if (ar.ELOSS(p) == 0.0f) vokworkar2.ELFRAC(p) = 0.00218204f / ar.XMASSP(p);
}

}  // namespace duvo
