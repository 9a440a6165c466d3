// The mechanism reader: species, surface return species and reactions of
// jex.dat into the species and reaction tables, the mass-changing reactions,
// and the checks of the finished mechanism.
//
// The reader collects errors: every line is read and every check runs, each
// problem with its own message, and the run stops only after the last one.
#include "jex/siftit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "jex/mechanism_text.h"
#include "services/electron_species.h"
#include "chem/aerosol_subs.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexc5.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexi7.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workjexr8.h"

namespace duvo {

namespace {

namespace mt = mechanism;

constexpr int kReactantSlots = 5;         // slots 1-5 reactants, 6-10 products
constexpr int kSlots = 2 * kReactantSlots;
constexpr int kChngNames = 2;             // names of CHNGSPEC
constexpr int kChngReactions = 11;        // mass-changing reactions per name
constexpr float kPhotonScale = 1.0E20f;   // density scale of a photon species
constexpr float kPhotonBeamFactor = 3.0E30f;
constexpr float kRadTransFactor = 1.0E20f;

std::string i_field(int width, long value) { return fformat("(I" + std::to_string(width) + ")", value); }

// A line of jex.out holding text right-aligned in 132 columns (A132).
std::string a132(std::string_view text) {
  if (text.size() >= 132) return std::string(text.substr(0, 132));
  return std::string(132 - text.size(), ' ') + std::string(text);
}

bool is_photon_name(std::string_view name) { return name.size() >= 2 && name[0] == 'H' && name[1] == 'V'; }

// The values a field may hold, and what the message says of the others.
template <class T>
struct Allowed {
  T lo = std::numeric_limits<T>::lowest();
  T hi = std::numeric_limits<T>::max();
  std::string_view rule = "";
};
constexpr Allowed<float> kNotNegative{0.0f, std::numeric_limits<float>::max(), "MUST NOT BE NEGATIVE"};
constexpr Allowed<double> kNotNegative8{0.0, std::numeric_limits<double>::max(), "MUST NOT BE NEGATIVE"};
constexpr Allowed<float> kProbability{0.0f, 1.0f, "MUST LIE BETWEEN 0 AND 1"};
// A special number is negated for a superelastic reaction: the most negative
// integer has no positive partner.
constexpr Allowed<std::int32_t> kSpecialNumber{-std::numeric_limits<std::int32_t>::max(),
                                               std::numeric_limits<std::int32_t>::max(),
                                               "LIES OUTSIDE -2147483647 TO 2147483647"};

// What the reader keeps between its steps.
struct Reader {
  int unit = 0;
  std::string file;
  std::string LINE;
  bool error = false;                       // the error flag
  std::int32_t renumber = 99999;            // last renumbered superelastic special number
  std::array<int, ISPECDIM + 1> IMANYR{};   // all-material return entries of each species
  int materials = 0;                        // materials of the mesh file (at most IMATERIALDIM)
  int* IHVSFLAG = nullptr;

  // A line that cannot be read as its kind: reported with its place and text.
  void bad_line(std::string_view what) {
    message(Sink::ReportFirst, {"", " **** ERROR **** " + std::string(what),
                                "      LINE " + std::to_string(unit_line_number(unit)) + " OF " + file + ":",
                                " " + std::string(trim_right(LINE))});
    error = true;
  }

  // Reads the value of the field between markers a and b into v; reports
  // the line when the field is missing, holds no value, holds an infinite or
  // NaN real, or a value outside what the quantity allows.
  template <class T>
  void field(int a, int b, T& v, std::string_view what, const Allowed<T>& allowed = {}) {
    const auto f = mt::between(LINE, a, b);
    if (!f || !mt::read_value(*f, v)) {
      bad_line("CANNOT READ THE " + std::string(what));
      return;
    }
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(v)) {
        bad_line("THE " + std::string(what) + " IS NOT A FINITE NUMBER");
        return;
      }
    }
    if (v < allowed.lo || v > allowed.hi) {
      bad_line("THE " + std::string(what) + " " + std::string(allowed.rule));
      v = std::clamp(v, allowed.lo, allowed.hi);  // the run stops; what follows stays defined
    }
  }
};

int species_count() { return std::min(workjexi4.ISNUM, ISPECDIM); }

std::span<const SpeciesName> species_names() {
  return {workjexc1.SPNAME.data(), static_cast<std::size_t>(species_count())};
}

// ---------------------------------------------------------------------------
// Species section.

void species_line(Reader& rd) {
  const std::string_view L = rd.LINE;
  const int pcolon = mt::find_marker(L, ':');
  const int psemi = mt::find_marker(L, ';');
  const int pbang = mt::find_marker(L, '!');
  const int pamp = mt::find_marker(L, '&');
  const int pright = mt::find_marker(L, ']');
  const int pleft = mt::find_marker(L, '[');
  const int pat = mt::find_marker(L, '@');

  workjexi4.ISNUM += 1;
  const int s = std::min(workjexi4.ISNUM, ISPECDIM);
  if (workjexi2.IAEROSOL > 0) aerosol_subs(0);
  workjexc1.SPNAME(s) = L.substr(0, 10);

  std::int32_t charge = 0;
  std::int32_t itransp = 0;
  float mass = 0.0f;
  float stick = 0.0f;
  float frac = 0.0f;
  const bool ordered = pcolon > 10 && psemi > pcolon && pamp > psemi && pright > pamp && pleft > pright &&
                       pat > pleft;
  if (!ordered) {
    rd.bad_line("A SPECIES LINE NEEDS THE NAME IN COLUMNS 1-10, THEN : ; & ] [ @ IN THIS ORDER");
  } else if (L[0] == ' ') {
    rd.bad_line("THE SPECIES NAME MUST START IN COLUMN 1");
  } else {
    rd.field(pcolon, psemi, charge, "CHARGE NUMBER (BETWEEN : AND ;)");
    rd.field(psemi, pamp, mass, "MASS (BETWEEN ; AND &)", kNotNegative);
    rd.field(pamp, pright, stick, "STICKING COEFFICIENT (BETWEEN & AND ])", kProbability);
    rd.field(pright, pleft, itransp, "SPECIES CODE (BETWEEN ] AND [)");
    rd.field(pleft, pat, frac, "RETURN FRACTION (BETWEEN [ AND @)", kNotNegative);
  }
  const SpeciesName ret = mt::return_name(L, pat, pbang);

  workjexi1.ICHARGE(s) = charge;
  workjexr6.SPMASS(s) = mass;
  workjexi5.ITRANSP(s) = itransp;
  if (is_photon_name(L)) {
    workjexi5.ITRANSP(s) = 0;
    workjexi1.ICHARGE(s) = 0;
    workjexr1.SPSCALE(s) = kPhotonScale;
    if (workjexi10.IRADTRANS == 0) {
      workjexi1.IHVSPEC(s) = 1;
      *rd.IHVSFLAG = 1;
    } else {
      workjexi1.IHVSPEC(s) = -1;
    }
  } else {
    workjexr1.SPSCALE(s) = 1.0f;
  }
  for (int m = 1; m <= rd.materials; ++m) {
    workjexi5.NRETURN(s, m) = 1;
    workjexc4.CRETURN(s, m, 1) = ret;
    workjexr6.FRACRET(s, m, 1) = frac;
    workjexr6.STICK(s, m) = stick;
  }
  rd.IMANYR[s] = 1;
}

void return_line(Reader& rd) {
  if (workjexi4.ISNUM == 0) {
    rd.bad_line("A RETURN LINE STANDS BEFORE THE FIRST SPECIES LINE");
    return;
  }
  const int s = species_count();
  const std::string_view L = rd.LINE;
  const int pcolon = mt::find_marker(L, ':');
  const int pamp = mt::find_marker(L, '&');
  const int pleft = mt::find_marker(L, '[');
  const int pat = mt::find_marker(L, '@');
  const int pbang = mt::find_marker(L, '!');
  if (!(pcolon > 0 && pamp > pcolon + 1 && pleft > pamp && pat > pleft)) {
    rd.bad_line("A RETURN LINE NEEDS : (MATERIAL CODE RIGHT AFTER IT) & [ @ IN THIS ORDER");
    return;
  }
  const char code = L[static_cast<std::size_t>(pcolon)];
  if (code == ' ') rd.IMANYR[s] += 1;
  float stick = 0.0f;
  float frac = 0.0f;
  rd.field(pamp, pleft, stick, "STICKING COEFFICIENT (BETWEEN & AND [)", kProbability);
  rd.field(pleft, pat, frac, "RETURN FRACTION (BETWEEN [ AND @)", kNotNegative);
  const SpeciesName ret = mt::return_name(L, pat, pbang);
  for (int m = 1; m <= rd.materials; ++m) {
    if (code != ' ' && workjexc3.CMATSA(m)[0] != code) continue;
    workjexi5.NRETURN(s, m) += 1;
    const int k = std::min(workjexi5.NRETURN(s, m), IRETMAXDIM);
    workjexc4.CRETURN(s, m, k) = ret;
    workjexr6.FRACRET(s, m, k) = frac;
    workjexr6.STICK(s, m) = stick;
  }
}

// At the "*" that ends the species section: the counts beyond the tables.
void end_of_species(Reader& rd) {
  for (int m = 1; m <= rd.materials; ++m) {
    for (int s = 1; s <= species_count(); ++s) {
      const int n = workjexi5.NRETURN(s, m);
      if (n <= IRETMAXDIM) continue;
      message(Sink::ReportFirst,
              {"", " ***** ERROR *****", "     Number of returning species for " + std::string(workjexc1.SPNAME(s).view()),
               "     for a material = " + i_field(3, n) + " which exceeds",
               "     IRETMAXDIM = " + i_field(3, IRETMAXDIM) + ".", ""});
      rd.error = true;
    }
  }
  if (workjexi4.ISNUM > ISPECDIM) {
    message(Sink::ReportFirst, {"", "     **** IN SIFTIT, ISNUM =" + i_field(5, workjexi4.ISNUM) +
                                        " > ISPECDIM = " + i_field(5, ISPECDIM) + " ****"});
    rd.error = true;
  }
}

// ---------------------------------------------------------------------------
// Reaction section.

void reaction_line(Reader& rd) {
  Workjexi1& i1 = workjexi1;
  Workjexd1& d1 = workjexd1;
  const std::string_view L = rd.LINE;
  workjexi2.IRNUM += 1;
  const int r = std::min(workjexi2.IRNUM, ISIFTRDIM);
  const int pcolon = mt::find_marker(L, ':');
  const int psemi = mt::find_marker(L, ';');
  const int pamp = mt::find_marker(L, '&');
  const int pright = mt::find_marker(L, ']');
  const int pleft = mt::find_marker(L, '[');
  const int pbang = mt::find_marker(L, '!');
  const int pdollar = mt::find_marker(L, '$');
  const int pend = pbang > 0 ? pbang : mt::len_trim(L) + 1;

  auto incorrect_form = [&] {
    message(Sink::ReportOnly,
            {"", " *** ERROR *** INCORRECT FORM OF REACTION ", a132(L.substr(0, static_cast<std::size_t>(mt::len_trim(L))))});
    rd.error = true;
  };
  if (pleft > 0 && pright == 0) incorrect_form();

  std::string_view text;
  if (pcolon == 0) {
    text = L.substr(0, static_cast<std::size_t>(pend - 1));
  } else {
    rd.field(pcolon, psemi, d1.RATEA(r), "RATE COEFFICIENT RATEA (BETWEEN : AND ;)", kNotNegative8);
    i1.ISPECNUM(r) = 0;
    int before_special = 0;  // the marker in front of the special number
    if (pamp == 0 && pright == 0) {
      d1.RATEB(r) = 0.0;
      d1.RATEC(r) = 0.0;
      workjexr1.RXNENER(r) = 0.0f;
      before_special = psemi;
    } else if (pamp > 0 && pright > 0) {
      rd.field(psemi, pamp, d1.RATEB(r), "RATE COEFFICIENT RATEB (BETWEEN ; AND &)");
      rd.field(pamp, pright, d1.RATEC(r), "RATE COEFFICIENT RATEC (BETWEEN & AND ])");
      if (pleft > 0) {
        rd.field(pright, pleft, workjexr1.RXNENER(r), "REACTION ENERGY (BETWEEN ] AND [)");
        before_special = pleft;
      } else {
        workjexr1.RXNENER(r) = 0.0f;
        before_special = pright;
      }
    } else {
      incorrect_form();
    }
    if (before_special > 0) {
      rd.field(before_special, pdollar > 0 ? pdollar : pend, i1.ISPECNUM(r), "SPECIAL NUMBER", kSpecialNumber);
      workjexr2.HEATE(r) = 0.0f;
      if (pdollar > 0) rd.field(pdollar, pend, workjexr2.HEATE(r), "ELECTRON HEATING TERM (AFTER $)");
    }
    text = L.substr(0, static_cast<std::size_t>(pcolon - 1));
  }

  if (i1.ISPECNUM(r) == 0) {
    message(Sink::ReportOnly, {"", " *** ERROR *** NO SPECIAL NUMBER IN REACTION ", a132(text)});
    rd.error = true;
  }
  if (i1.ISPECNUM(r) <= -2) {
    rd.renumber += 1;
    i1.ISUPNUM(r) = -i1.ISPECNUM(r);
    i1.ISPECNUM(r) = rd.renumber;
    d1.RATEA(r) = 0.0;
  } else {
    i1.ISUPNUM(r) = 0;
  }

  if (!text.empty()) {
    const bool bad = mt::parse_reaction_text(text, species_names(), [&](int k, int number, const SpeciesName& name) {
      if (k <= kSlots) {
        i1.IRXSPEC(k, r) = number;
        if (number != 0) {
          if (k <= kReactantSlots)
            i1.NRXREAC(r) = k;
          else
            i1.NRXPEND(r) = k;
        }
      }
      if (is_photon_name(name.view())) {
        i1.IHVRXN(r) = 1;
        if (*rd.IHVSFLAG == 1) *rd.IHVSFLAG = 2;
      } else {
        i1.IHVRXN(r) = 0;
      }
    });
    if (bad) rd.error = true;
  }
}

void reverse_line(Reader& rd) {
  if (workjexi2.IRNUM == 0) {
    rd.bad_line("A REVERSE-REACTION LINE (\">\") STANDS BEFORE THE FIRST REACTION");
    return;
  }
  Workjexi1& i1 = workjexi1;
  Workjexd1& d1 = workjexd1;
  const std::string_view L = rd.LINE;
  workjexi2.IRNUM += 1;
  const int r = std::min(workjexi2.IRNUM, ISIFTRDIM);
  const int q = r - 1;  // the reaction reversed
  workjexr1.RXNENER(r) = -workjexr1.RXNENER(q);
  i1.ISPECNUM(r) = i1.ISPECNUM(q);
  i1.ISUPNUM(r) = 0;
  i1.IHVRXN(r) = 0;
  workjexr2.HEATE(r) = 0.0f;
  for (int k = 1; k <= kReactantSlots; ++k) {
    i1.IRXSPEC(k, r) = i1.IRXSPEC(k + kReactantSlots, q);
    i1.IRXSPEC(k + kReactantSlots, r) = i1.IRXSPEC(k, q);
  }
  d1.RATEA(r) = d1.RATEA(q);
  d1.RATEB(r) = d1.RATEB(q);
  d1.RATEC(r) = d1.RATEC(q);
  int nreac = 0;
  int nprod = 0;
  for (int k = 1; k <= kSlots; ++k) {
    if (i1.IRXSPEC(k, r) == 0) continue;
    if (k <= kReactantSlots) {
      i1.NRXREAC(r) = k;
      ++nreac;
    } else {
      i1.NRXPEND(r) = k;
      ++nprod;
    }
  }
  bool electron = false;
  for (int k = 1; k <= kSlots; ++k) {
    const int sp = i1.IRXSPEC(k, r);
    if (sp >= 1 && sp <= species_count() && workjexc1.SPNAME(sp) == "E") electron = true;
  }
  if (electron) {
    message(Sink::TerminalFirst,
            {"", " ***** ERROR *****", "     An electron is a reactant or product in a",
             "     reaction in jex.dat which automatically", "     generates the reverse reaction. This is not",
             "     allowed."});
    rd.error = true;
  }
  i1.IDNREV(r) = nprod - nreac;
  workjexi2.NREVRX += 1;
  i1.IREVRX(std::min(workjexi2.NREVRX, ISIFTRDIM)) = r;

  const int pcolon = mt::find_marker(L, ':');
  const int psemi = mt::find_marker(L, ';');
  const int pamp = mt::find_marker(L, '&');
  const int pright = mt::find_marker(L, ']');
  d1.REVA(r) = 0.0;
  d1.REVB(r) = 0.0;
  d1.REVC(r) = 0.0;
  if (pcolon > 0 && psemi > 0)
    rd.field(pcolon, psemi, d1.REVA(r), "REVERSE COEFFICIENT REVA (BETWEEN : AND ;)", kNotNegative8);
  if (psemi > 0 && pamp > 0) rd.field(psemi, pamp, d1.REVB(r), "REVERSE COEFFICIENT REVB (BETWEEN ; AND &)");
  if (pamp > 0 && pright > 0) rd.field(pamp, pright, d1.REVC(r), "REVERSE COEFFICIENT REVC (BETWEEN & AND ])");
}

// ---------------------------------------------------------------------------
// After the reaction section.

// A material that has return lines of its own keeps only those: the first
// IMANYR entries (the species line and its all-material return lines) go.
void compact_returns(Reader& rd) {
  for (int s = 1; s <= species_count(); ++s) {
    for (int m = 1; m <= rd.materials; ++m) {
      const int n = workjexi5.NRETURN(s, m);
      const int lead = rd.IMANYR[s];
      if (n <= lead) continue;
      const int kept = n - lead;
      for (int j = 1; j <= kept && lead + j <= IRETMAXDIM; ++j) {
        workjexc4.CRETURN(s, m, j) = workjexc4.CRETURN(s, m, lead + j);
        workjexr6.FRACRET(s, m, j) = workjexr6.FRACRET(s, m, lead + j);
      }
      workjexi5.NRETURN(s, m) = kept;
    }
  }
}

void check_return_names(Reader& rd) {
  const auto names = species_names();
  for (int s = 1; s <= species_count(); ++s) {
    for (int m = 1; m <= rd.materials; ++m) {
      for (int k = 1; k <= std::min(workjexi5.NRETURN(s, m), IRETMAXDIM); ++k) {
        const SpeciesName& ret = workjexc4.CRETURN(s, m, k);
        if (std::any_of(names.begin(), names.end(), [&](const SpeciesName& n) { return n == ret; })) continue;
        message(Sink::ReportOnly,
                {"", " **** RETURN SPECIES \"" + std::string(trim_right(ret.view())) + "\" FOR " +
                         std::string(workjexc1.SPNAME(s).view()) + " ON MATERIAL \"" +
                         std::string(workjexc3.CMATSA(m).view()) + "\"",
                 "    IS NOT A SPECIES LISTED IN jex.dat. ****"});
        rd.error = true;
      }
    }
  }
}

int last_reaction() { return std::clamp(workjexi2.IRNUM, 0, ISIFTRDIM); }

void photon_and_heating(Reader& rd) {
  const int rlast = last_reaction();
  const Workjexi2& i2 = workjexi2;
  if (i2.IHVBEAM > 0 || workjexi10.IRADTRANS > 0) {
    const double factor = static_cast<double>(i2.IHVBEAM > 0 ? kPhotonBeamFactor : kRadTransFactor);
    for (int r = 1; r <= rlast; ++r)
      if (workjexi1.IHVRXN(r) == 1) workjexd1.RATEA(r) *= factor;
  }
  int n = 0;
  for (int r = 1; r <= rlast; ++r) {
    if (workjexr2.HEATE(r) == 0.0f) continue;
    ++n;
    workjexi1.IHEATRX(n) = r;
  }
  if (n == 0) {
    workjexi4.NHEATFL = 0;
    workjexi2.NHEATEB = 0;
  } else if (i2.IEB_VOLSOURCE == 1) {
    workjexi2.NHEATEB = n;
    workjexi4.NHEATFL = 0;
    if (i2.IEBEAM == 0 && i2.ISECONDARY == 0 && i2.IEBTHERFIELD == 0) {
      message(Sink::ReportFirst,
              {"", " **** ERROR ****", " Reactions having electron heating terms have",
               " been included with IEB_VOLSOURCE=1. However,", " ISECONDARY = IEBEAM = IEBTHERFIELD = 0, which ",
               " which means that VOKEB will not be called.", ""});
      rd.error = true;
    }
  } else {
    workjexi4.NHEATFL = n;
    workjexi2.NHEATEB = 0;
  }
}

bool has_species(int r, int first, int last, const SpeciesName& name) {
  for (int k = first; k <= last; ++k) {
    const int sp = workjexi1.IRXSPEC(k, r);
    if (sp >= 1 && sp <= species_count() && workjexc1.SPNAME(sp) == name) return true;
  }
  return false;
}

// The reactions in which a CHNGSPEC species (dust, a growing particle) gains
// or loses mass: it stands on both sides and the masses do not balance.
void mass_changing_setup(Reader& rd) {
  Workjexi7& i7 = workjexi7;
  if (i7.ICHNGSPEC < 1) return;
  if (i7.ICHNGSPEC > kChngNames) {
    message(Sink::ReportFirst, {"", " **** ERROR **** ICHNGSPEC =" + i_field(5, i7.ICHNGSPEC) +
                                        " EXCEEDS THE" + i_field(2, kChngNames) +
                                        " NAMES OF CHNGSPEC FOR MASS-CHANGING REACTIONS."});
    rd.error = true;
    return;
  }
  const int rlast = last_reaction();
  for (int i = 1; i <= i7.ICHNGSPEC; ++i) {
    const SpeciesName& name = workjexc5.CHNGSPEC(i);
    for (int s = 1; s <= species_count(); ++s)
      if (workjexc1.SPNAME(s) == name) i7.ICHNGIDX(i) = s;
    int n = 0;
    for (int r = 1; r <= rlast; ++r) {
      const int nreac = workjexi1.NRXREAC(r);
      const int npend = workjexi1.NRXPEND(r);
      if (!has_species(r, 1, nreac, name) || !has_species(r, kReactantSlots + 1, npend, name)) continue;
      float reac = 0.0f;
      float prod = 0.0f;
      for (int k = 1; k <= nreac; ++k) {
        const int sp = workjexi1.IRXSPEC(k, r);
        if (sp >= 1 && sp <= species_count()) reac += workjexr6.SPMASS(sp);
      }
      for (int k = kReactantSlots + 1; k <= npend; ++k) {
        const int sp = workjexi1.IRXSPEC(k, r);
        if (sp >= 1 && sp <= species_count()) prod += workjexr6.SPMASS(sp);
      }
      if (!(std::fabs(prod - reac) > 0.01f)) continue;
      ++n;
      if (n > kChngReactions) continue;  // counted for the message below
      i7.ICHNGRX(i, n) = r;
      workjexr8.DMCHNG(i, n) = reac - prod;
      if (i == 1 && workjexi2.IDTS > 0) {
        for (int k = 1; k <= nreac; ++k) {
          const int sp = workjexi1.IRXSPEC(k, r);
          if (sp >= 1 && sp <= species_count() && !(workjexc1.SPNAME(sp) == "DU")) i7.IDUSPEC(n) = sp;
        }
      }
    }
    if (n > kChngReactions) {
      message(Sink::ReportFirst, {"", " **** ERROR **** " + std::string(name.trimmed()) + " HAS" + i_field(5, n) +
                                          " MASS-CHANGING REACTIONS; AT MOST" + i_field(3, kChngReactions) +
                                          " FIT THE TABLES."});
      rd.error = true;
      n = kChngReactions;
    }
    i7.NCHNGRX(i) = n;
  }
}

ReactionText reaction_text(int r) {
  ReactionText t;
  construct_reactname(workjexi1.IRXSPEC, workjexi1.NRXREAC, workjexi1.NRXPEND, workjexc1.SPNAME, ISPECDIM,
                      ISIFTRDIM, kReactantSlots, t, r);
  return t;
}

// Whether slots lo..hi of reactions a and b hold the same species counted
// with multiplicity: each species of a is paired with one still unpaired
// equal species of b.
bool same_side(int a, int b, int lo, int hi) {
  std::array<bool, kSlots + 1> paired{};  // pairing marks over the slots of b
  for (int k = lo; k <= hi; ++k) {
    bool found = false;
    for (int l = lo; l <= hi; ++l) {
      if (paired[l] || workjexi1.IRXSPEC(l, b) != workjexi1.IRXSPEC(k, a)) continue;
      paired[l] = true;
      found = true;
      break;
    }
    if (!found) return false;
  }
  return true;
}

bool duplicates(int a, int b) {
  const Workjexi1& i1 = workjexi1;
  if (i1.NRXREAC(a) != i1.NRXREAC(b) || i1.NRXPEND(a) != i1.NRXPEND(b)) return false;
  auto sum = [&](int r, int lo, int hi) {
    long t = 0;
    for (int k = lo; k <= hi; ++k) t += i1.IRXSPEC(k, r);
    return t;
  };
  const int nreac = i1.NRXREAC(a);
  const int npend = i1.NRXPEND(a);
  if (sum(a, 1, nreac) != sum(b, 1, nreac) ||
      sum(a, kReactantSlots + 1, npend) != sum(b, kReactantSlots + 1, npend))
    return false;
  return same_side(a, b, 1, nreac) && same_side(a, b, kReactantSlots + 1, npend);
}

// Species listed twice, electron-impact reactions sharing a special number,
// reactions written twice, reactions whose charge does not balance.
void check_mechanism(Reader& rd) {
  const Workjexi1& i1 = workjexi1;
  const Workjexd1& d1 = workjexd1;
  const int smax = species_count();
  for (int i = 1; i <= smax; ++i) {
    for (int j = i + 1; j <= smax; ++j) {
      if (!(workjexc1.SPNAME(i) == workjexc1.SPNAME(j))) continue;
      message(Sink::TerminalFirst, {"", " ****** ERROR ******",
                                    " " + std::string(workjexc1.SPNAME(i).view()) + " appears as species " +
                                        i_field(3, i) + " and " + i_field(3, j) + "."});
      rd.error = true;
    }
  }

  const int rlast = last_reaction();
  bool header = false;
  for (int J = 1; J <= rlast - 1; ++J) {
    for (int I = J + 1; I <= rlast; ++I) {
      const bool both_electron = d1.RATEA(I) == 0.0 && d1.RATEA(J) == 0.0;
      if (both_electron && i1.ISPECNUM(I) == i1.ISPECNUM(J)) {
        message(Sink::TerminalFirst,
                {"", " ****** ERROR ******",
                 " Electron impact reactions " + i_field(5, I) + "," + i_field(5, J) + " have the",
                 " same special number " + i_field(5, i1.ISPECNUM(I)) + ".",
                 " " + std::string(reaction_text(I).view()), " " + std::string(reaction_text(J).view())});
        rd.error = true;
      }
      if (!duplicates(I, J)) continue;
      if (both_electron && i1.ISPECNUM(I) != i1.ISPECNUM(J)) continue;
      if (!header) {
        message(Sink::TerminalFirst, {"", " ****** WARNING ******", " The following reactions are duplicates."});
        header = true;
      }
      message(Sink::TerminalFirst,
              {"", " Reactions:       " + i_field(5, I) + ", " + i_field(5, J),
               " Special numbers: " + i_field(5, i1.ISPECNUM(I)) + ", " + i_field(5, i1.ISPECNUM(J)),
               " " + std::string(reaction_text(I).view()), " " + std::string(reaction_text(J).view())});
    }
  }

  for (int r = 1; r <= rlast; ++r) {
    long balance = 0;
    for (int k = 1; k <= i1.NRXREAC(r); ++k) {
      const int sp = i1.IRXSPEC(k, r);
      if (sp >= 1 && sp <= smax) balance += i1.ICHARGE(sp);
    }
    for (int k = kReactantSlots + 1; k <= i1.NRXPEND(r); ++k) {
      const int sp = i1.IRXSPEC(k, r);
      if (sp >= 1 && sp <= smax) balance -= i1.ICHARGE(sp);
    }
    if (balance == 0) continue;
    const std::string text = " " + std::string(reaction_text(r).view());
    if (workjexi2.IDTS > 0) {
      message(Sink::TerminalFirst,
              {"", " ****** WARNING ******", " Reaction " + i_field(5, r) + ", has a charge imbalance.", text,
               " Allowing this reaction since IDTS > 0.", " Check to determine if this reaction is proper.", ""});
    } else {
      message(Sink::TerminalFirst,
              {"", " ****** ERROR ******", " Reaction " + i_field(5, r) + ", has a charge imbalance.", text, ""});
      rd.error = true;
    }
  }
}

}  // namespace

void construct_reactname(const FArray<std::int32_t, 1, 10, 1, ISIFTRDIM>& IRXSPEC,
                         const FArray<std::int32_t, 1, ISIFTRDIM>& NRXREAC,
                         const FArray<std::int32_t, 1, ISIFTRDIM>& NRXPEND,
                         const FArray<SpeciesName, 1, ISPECDIM>& SPNAME, int species_limit, int reaction_limit,
                         int IRPDIM, ReactionText& REACTNAME, int IR) {
  std::string t;
  if (IR >= 1 && IR <= reaction_limit) {
    auto name = [&](int k) -> std::string {
      const int sp = IRXSPEC(k, IR);
      if (sp < 1 || sp > species_limit) return "?";
      return std::string(SPNAME(sp).trimmed());
    };
    const int nreac = std::min(NRXREAC(IR), IRPDIM);
    for (int k = 1; k <= nreac; ++k) {
      t += name(k);
      t += k < nreac ? " + " : " > ";
    }
    const int npend = std::min(NRXPEND(IR), 10);
    for (int k = IRPDIM + 1; k <= npend; ++k) {
      t += name(k);
      if (k < npend) t += " + ";
    }
  }
  REACTNAME = t;  // blank filled, cut to 70 characters
}

void siftit(int& IUSIFT, int& IHVSFLAG) {
  trace_call("siftit");
  begin_message_stage();
  Reader rd;
  rd.unit = IUSIFT;
  rd.file = unit_file_name(IUSIFT);
  rd.IHVSFLAG = &IHVSFLAG;
  rd.materials = std::clamp(workjexi3.IMATS, 0, IMATERIALDIM);

  IHVSFLAG = 0;
  workjexi4.ISNUM = 0;
  for (int r = 1; r <= ISIFTRDIM; ++r)
    for (int k = 2; k <= kReactantSlots; ++k) workjexi1.IRXSPEC(k, r) = 0;

  // Species section, up to the "*" line.
  bool any_line = false;  // a line that is not a comment has been read
  while (true) {
    if (!mt::read_line132(rd.unit, rd.LINE)) {
      message(Sink::ReportOnly, {"", any_line ? "**** jex.dat DID NOT CONTAIN \"*\". ****"
                                              : "**** jex.dat IS EMPTY OR CANNOT BE FOUND. ****"});
      error_stop();
    }
    const char c = rd.LINE[0];
    if (c == '!') continue;
    any_line = true;
    if (c == '*') break;
    if (c == '>')
      return_line(rd);
    else
      species_line(rd);
  }
  end_of_species(rd);
  set_electron_species(species_names());

  // Reaction section, up to "*" or the end of the file.
  workjexi2.IRNUM = 0;
  workjexi2.NREVRX = 0;
  while (mt::read_line132(rd.unit, rd.LINE)) {
    const char c = rd.LINE[0];
    if (c == '!') continue;
    if (c == '*') break;
    if (c == '>')
      reverse_line(rd);
    else
      reaction_line(rd);
  }

  compact_returns(rd);
  check_return_names(rd);
  photon_and_heating(rd);
  if (workjexi2.IMASSRXN == 1) mass_changing_setup(rd);
  if (workjexi2.IRNUM > ISIFTRDIM) {
    message(Sink::ReportFirst, {"", "     **** IN SIFTIT, IRNUM =" + i_field(5, workjexi2.IRNUM) +
                                        " > ISIFTRDIM = " + i_field(5, ISIFTRDIM) + " ****"});
    error_stop();
  }
  if (rd.error) error_stop();
  check_mechanism(rd);
  if (rd.error) error_stop();
}

}  // namespace duvo
