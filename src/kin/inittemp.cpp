// Initial temperatures of the species and materials, thermal conductivities
// of the material-temperature model, the resonant charge-exchange records, the
// collision diameters of the species table and the ionisation potentials of
// the positive ions (find_ionpot).
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "cf/fluid.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "heavy_mc/chargex.h"
#include "services/checked_count.h"
#include "services/vavuzeror.h"
#include "cf/temperature_step.h"
#include "kin/kinetics_setup.h"
#include "services/mesh_lookup.h"
#include "sigmabank/sigmabank.h"
#include "state_registry.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workkin.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

int ITIMECALL = 0;  // calls of find_ionpot in this run
DUVO_STATE_RESET(find_ionpot_calls, [] { ITIMECALL = 0; })

// Ionisation potentials that the cross sections do not give, or give
// otherwise (eV).
struct SpecialIon {
  std::string_view name;
  float potential;
};
constexpr std::array<SpecialIon, 11> kSpecialIons{{{"AR^", 16.0f},
                                                   {"AR2^", 14.6f},
                                                   {"HE^", 24.58f},
                                                   {"CL2^", 11.47f},
                                                   {"CL^", 13.0f},
                                                   {"N2^", 15.5f},
                                                   {"KR^", 14.0f},
                                                   {"XE^", 12.13f},
                                                   {"NF3^", 13.0f},
                                                   {"NF2^", 11.8f},
                                                   {"NF^", 15.7f}}};

// Whether the cross sections of `name` are part of this build; a name the
// dispatcher does not route has none to ask for.
bool cross_sections_available(const SpeciesName& name) {
  for (const XsRoute& r : xsection_routes())
    if (name == r.name) return r.fn != nullptr;
  return true;
}

void warn_no_potential(const SpeciesName& name) {
  if (ITIMECALL != 1) return;
  message(Sink::TerminalFirst, {"", "     ****** WARNING *****",
                                "     The ionization potential for " + std::string(name.view()) + " was not found in",
                                "     SUBROUTINE FIND_IONPOT. Add this ion to the special", "     list in that subroutine",
                                ""});
}

}  // namespace

// The thermal conductivity of a heavy species reduces at the walls by a
// temperature jump whose coefficient divides by functions of the species'
// ratio of specific heats (and the temperature equations take its heat
// capacity from it). The species table gives 0 for a species it does not
// know: a species whose conductivity a run will form must have a positive
// ratio. The wall-temperature model forms it for every heavy species, the
// gas and ion temperature equations for the species that carry one
// (ITEMPEQ, which valint sets after this set-up and then checks again).
void check_heat_capacity_ratios() {
  const Workjexi2& i2 = workjexi2;
  const bool material = i2.ITEMPMAT != 0 && (i2.NMOM != 0 || i2.NERG != 0);
  const bool gas = i2.NMOM != 0 && i2.NERG != 0;
  const bool ions = i2.IMOM != 0 && i2.IERG != 0;
  for (int s = 1; s <= species_count(); ++s) {
    if (s == electron_species() || workkin2.GAMSP(s) > 0.0f) continue;
    const bool charged = workjexi1.ICHARGE(s) != 0;
    const bool equation = workkini1.ITEMPEQ(s) == 1 && (charged ? ions : gas);
    if (!material && !equation) continue;
    stop_with_message(Sink::ReportFirst,
                      {"***** ERROR *****",
                       "Species " + std::string(workjexc1.SPNAME(s).trimmed()) +
                           " has no ratio of specific heats (it is not in the species property table),",
                       std::string(material ? "but the material temperature model" : "but its temperature equation") +
                           " needs its thermal conductivity."});
  }
}

void find_ionpot() {
  trace_call("find_ionpot");
  ITIMECALL += 1;
  Workkin2& k2 = workkin2;
  for (int s = 1; s <= species_count(); ++s) {
    k2.EIONPOT(s) = 0.0f;
    if (workjexi1.ICHARGE(s) <= 0) continue;
    const SpeciesName& ion = workjexc1.SPNAME(s);
    const auto special = std::find_if(kSpecialIons.begin(), kSpecialIons.end(),
                                      [&](const SpecialIon& e) { return ion == e.name; });
    if (special != kSpecialIons.end()) {
      k2.EIONPOT(s) = special->potential;
      continue;
    }

    // Each "^" removed in turn leads from the ion to its parent: the lowest
    // ionisation threshold of every parent on the way is summed.
    SpeciesName name = ion;
    const std::string_view text = name.view();
    const int charges = static_cast<int>(std::count(text.begin(), text.end(), '^'));
    bool complete = true;
    for (int c = 1; c <= charges; ++c) {
      const std::size_t last = name.view().rfind('^');
      name[last] = ' ';
      std::int32_t ICOLL = 0, ICHG = 0, IFOUND = 0;
      float EPSLJ = 0.0f, SIGLJ = 0.0f, STICK = 0.0f, XMASS = 0.0f, XGAMMA = 0.0f;
      SpeciesName lookup = name;
      vavuzeror(lookup, ICOLL, ICHG, EPSLJ, SIGLJ, STICK, XMASS, XGAMMA, IFOUND);
      if (IFOUND == 0) {
        warn_no_potential(name);
        complete = false;
        break;
      }
      float lowest = 1.0e30f;
      if (cross_sections_available(name)) {
        for (int p = 1; p <= ICOLL; ++p) {
          XsDescriptor d;
          xsection(1.0e-10f, p, d, name);
          if (d.ICOLION == 1) lowest = std::min(lowest, d.THRESH);
        }
      }
      if (lowest < 1.0e29f) k2.EIONPOT(s) += lowest;
    }
    if (complete && k2.EIONPOT(s) == 0.0f) warn_no_potential(name);
  }
}

void inittemp() {
  trace_call("inittemp");
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const KineticsStartState k3 = kinetics_start_state();
  Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  const Workjexr2& r2 = workjexr2;
  const int ns = species_count();
  const int nr = i1.IRBINS;
  const int nz = i1.IZBINS;
  const int regions = checked_count("IREGIONS", i2.IREGIONS, IREGIONDIM, "IREGIONDIM");

  // 1. Species temperatures of the cells.
  for (int s = 1; s <= ns; ++s) {
    if (s == electron_species()) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int r = i1.IREGION(i, j);
        const double tgas = static_cast<double>(r2.TGAS(r));
        k3.TSPEC(i, j, s) = i1.ICHARGE(s) == 0 ? tgas : static_cast<double>(r2.TION(r) * r2.TGAS(r));
      }
  }
  // 2. Gas temperature and ion temperature ratio of each region.
  for (int r = 1; r <= regions; ++r) {
    k3.TGASKIN(r) = static_cast<double>(r2.TGAS(r));
    k3.TIONKIN(r) = static_cast<double>(r2.TION(r));
  }
  // 3, 4. Solids at the material temperatures.
  const double tmat0 = static_cast<double>(workjexr5.TMAT0);
  for (int s = 1; s <= ns; ++s)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        if (i1.IPLASMA(i, j) == 0) k3.TSPEC(i, j, s) = tmat0;
  for (int m = 1; m <= IMATERIALDIM; ++m) k3.TEMPMATL(m) = tmat0;
  const int held = checked_count("ITMAT", i2.ITMAT, IMATERIALDIM, "IMATERIALDIM");
  for (int k = 1; k <= held; ++k)
    for_each_material_coded(workjexc3.CTMAT(k), [&](int m) {
      const double t = static_cast<double>(workjexr7.TMAT(k));
      k3.TEMPMATL(m) = t;
      for (int s = 1; s <= ns; ++s)
        for (int j = 1; j <= nz; ++j)
          for (int i = 1; i <= nr; ++i)
            if (workjexi3.IMESH(i, j) == workjexi3.IMATSA(m)) k3.TSPEC(i, j, s) = t;
    });

  // The cells' temperatures at start-up: the gas of its region in a plasma
  // cell, the material's own in a solid one (the edges of the mesh box at the
  // default material temperature). The material solve starts from them, and
  // the gas temperature of every solid node is read from them.
  const MaterialBox box = material_box();
  for (int j = box.jlo; j <= box.jhi; ++j)
    for (int i = box.ilo; i <= box.ihi; ++i) {
      double t = tmat0;
      if (i >= 1 && i <= nr && j >= 1 && j <= nz) {
        if (i1.IPLASMA(i, j) == 1) {
          t = static_cast<double>(r2.TGAS(node_region(i, j)));
        } else {
          for (int m = 1; m <= material_count(); ++m)
            if (workjexi3.IMESH(i, j) == workjexi3.IMATSA(m)) t = k3.TEMPMATL(m);
        }
      }
      k3.TCELLMAT(i, j) = t;
    }

  // 5. The material-temperature model: conductivities and the held cells.
  if (i2.ITEMPMAT > 0) {
    std::array<float, IMATERIALDIM + 1> conductivity{};
    const auto set_listed = [&](const auto& list, int n, auto&& value) {
      for (int k = 1; k <= n; ++k)
        for_each_material_coded(list(k), [&](int m) { conductivity[static_cast<std::size_t>(m)] = value(k); });
    };
    const auto one = [](int) { return 1.0f; };
    set_listed(workjexc3.CMETAL, checked_count("IMETALS", i2.IMETALS, IMATERIALDIM, "IMATERIALDIM"), one);
    set_listed(workjexc3.CCOIL, checked_count("ICOILS", i2.ICOILS, IMATERIALDIM, "IMATERIALDIM"), one);
    set_listed(workjexc3.CDIE, checked_count("IDIE", workjexi3.IDIE, IMATERIALDIM, "IMATERIALDIM"), one);
    set_listed(workjexc3.CTCMAT, checked_count("ITCMAT", i2.ITCMAT, IMATERIALDIM, "IMATERIALDIM"),
               [](int k) { return workjexr7.TCMAT(k); });
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
        k2.KCELLMAT(i, j) = 0.0f;
        for (int m = 1; m <= material_count(); ++m)
          if (workjexi3.IMESH(i, j) == workjexi3.IMATSA(m)) k2.KCELLMAT(i, j) = conductivity[static_cast<std::size_t>(m)];
        // Held: plasma cells (they carry the gas temperature) and solids
        // without a conductivity (no heat can leave them).
        const bool plasma = i >= 1 && i <= nr && j >= 1 && j <= nz && i1.IPLASMA(i, j) == 1;
        k1.IMATSOLVE(i, j) = plasma || !(k2.KCELLMAT(i, j) > 0.0f) ? 0 : 1;
        k1.ISOLIDT(i, j) = k1.ISOLID(i, j);
      }
    for (int k = 1; k <= held; ++k)
      for_each_material_coded(workjexc3.CTMAT(k), [&](int m) {
        for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
          for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
            if (workjexi3.IMESH(i, j) == workjexi3.IMATSA(m)) k1.IMATSOLVE(i, j) = 0;
      });
  }

  // 6. The resonant charge-exchange records of every species, read by the
  // ion and gas temperature equations and the ion Monte Carlo.
  ch_x_rec();

  // 7. Collision diameters and the gamma of the species table.
  for (int s = 1; s <= ns; ++s) {
    SpeciesName name = workjexc1.SPNAME(s);
    std::int32_t ICOLL = 0, ICHG = 0, IFOUND = 0;
    float EPSLJ = 0.0f, SIGLJ = 0.0f, STICK = 0.0f, XMASS = 0.0f, XGAMMA = 0.0f;
    vavuzeror(name, ICOLL, ICHG, EPSLJ, SIGLJ, STICK, XMASS, XGAMMA, IFOUND);
    k2.GAMSP(s) = XGAMMA;
    k2.LJDIAM(s) = SIGLJ == 0.0f ? 3.5f : SIGLJ;
    if (workjexc1.SPNAME(s) == "E") k2.LJDIAM(s) = 0.0f;
  }
  check_heat_capacity_ratios();

  // 8. Ionisation potentials for the material-temperature model.
  if (i2.ITEMPMAT != 0) find_ionpot();
}

}  // namespace duvo
