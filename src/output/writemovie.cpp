// Movie frames: each call appends one Tecplot zone over the mesh to the
// two-dimensional file and one zone along an axial line to the
// one-dimensional file of the movie, and closes both, so that both files are
// complete after every frame. Mode 1 is the iteration movie (one frame every
// few outer iterations, the iteration's averaged results); mode 2 the
// time-resolved movie written from inside the fluid integration (the
// instantaneous state). The variables come from the movie options; the list
// is built at the first frame of a movie and kept.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/farray.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "services/list_bound.h"
#include "output/output_writers.h"
#include "output/plot_blocks.h"
#include "output/plot_sources.h"
#include "output/writemovie.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workjexplot.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workkin.h"
#include "worksputter.h"
#include "worktarsel.h"
#include "workvok.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Builds the frames of a movie in Tecplot's block layout, writing each variable to a plane file
// and a line file in parallel. At the first frame build_list turns the options into an ordered
// list of names and index lists; at every frame write_values goes through those lists in the same
// order. The values carry no names of their own, so the order of the appends in build_list and of
// the emits in write_values has to stay the same. Each variable passes through one work plane,
// which is cleared, filled and then written to both files.
constexpr int kUnit2d = 71;
constexpr int kUnit1d = 72;
constexpr int kNamesDim = 1000;
constexpr int kDensityDim = 26;
constexpr int kSpeciesListDim = 25;

// The variable list and its per-kind index lists.
struct MovieList {
  // Number of names in use. The coordinates R and Z are the first two, so an empty selection
  // leaves it at 2.
  int NV;
  FArray<FString<20>, 1, kNamesDim> CVARTEC;
  int NUMVAR;
  FArray<std::int32_t, 1, kDensityDim> IWHICHVAR;  // species j, or -j for its sputter flux
  int NUMFLUX;
  FArray<std::int32_t, 1, kSpeciesListDim> IWHICHFLUX;
  int NUMTEMP;
  FArray<std::int32_t, 1, kSpeciesListDim> IWHICHTEMP;
  int NUMSRCE;
  FArray<std::int32_t, 1, kSpeciesListDim> IWHICHSRCE;
  FArray<std::int32_t, 1, kSpeciesListDim> ISHVSRCE;  // 1 when the source species has its photon source listed
  // Counts coil field groups, each of which stands for several variables.
  int NUMETH;
  FArray<std::int32_t, 1, ICOILPDIM> IWHICHCOIL;
  int NUMSPECIAL;
  FArray<std::int32_t, 1, kNamesDim> ISPECIAL;  // the listed process numbers, in list order
  // Despite their names these are flags: single sets one to 1 when its quantity is listed, else it
  // stays 0.
  int NUMTE, NUMPOT, NUMTIME, NUMER, NUMEZ, NUMBTHETA, NUMERM, NUMEZM;
  int NUMRHO, NUMPOW, NUMPOW1, NUMPOW2, NUMPOW3, NUMCOLF;
};

struct MovieFrame {
  int IMOVIEA_1;  // iteration-movie frames written in this run
  // Points of the plotted mesh in each direction, set at the first frame and used again in the
  // zone header of later ones.
  int IRMAXA, IZMAXA;
  FArray<float, IMESH_LO, IMESH_RHI> RM_TEC;
  FArray<float, IMESH_LO, IMESH_ZHI> ZM_TEC;
  // Work plane that each variable passes through on its way to both files.
  MeshArray<float> XN_TEC;
  FString<61> CASENAME_TEC;
  FString<9> CVAR9;
};

MovieList movie;
MovieFrame frame;
DUVO_STATE_RESET(writemovie_reset, [] {
  movie = MovieList{};
  frame = MovieFrame{};
})

[[noreturn]] void too_many(std::string_view option, std::string_view what, int limit) {
  stop_with_message(Sink::ReportFirst, {"", "**** ERROR ****",
                                        "     " + std::string(option) + " asks for more than " +
                                            std::to_string(limit) + " " + std::string(what) +
                                            "; a movie frame holds at most that many.",
                                        ""});
}

void append(std::string name) {
  // The limit in the message is 998, not 1000, since R and Z take two of the names.
  if (movie.NV == kNamesDim) too_many("The movie options", "variables", kNamesDim - 2);
  // Turns a caret in a name into a plus sign, so "AR^" becomes "AR+" in the plot.
  std::replace(name.begin(), name.end(), '^', '+');
  movie.CVARTEC(++movie.NV) = FString<20>(name);
}

std::string species10(int j) {
  // Pads to ten characters, so that names with the same prefix have the same length.
  std::string s(workjexc1.SPNAME(j).view());
  s.resize(10, ' ');
  return s;
}
bool listed(const FArray<FString<10>, 1, 125>& list, std::string_view name) {
  for (int k = 1; k <= 125; ++k)
    if (list(k) == name) return true;
  return false;
}
// Tested when the list is built and again at each frame. A change of these switches within a movie
// would alter the number of blocks but not of names, so they have to stay as they were at the
// first frame.
bool beam_on() {
  const Workjexi2& i2 = workjexi2;
  return i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
}
bool photons_on() { return workjexi2.IHVBEAM != 0 || workjexi10.IRADTRANS > 0; }

// One name of the single-field quantities: taken once when listed.
void single(std::string_view name, int& counter) {
  // A quantity that is not listed leaves its counter at 0, and write_values skips it. Listing it
  // twice has no further effect, unlike a species name, which is added each time it appears.
  if (!listed(workjexc1.CMOVIE_JEX, name)) return;
  counter = 1;
  append(std::string(name));
}

void build_list() {
  const Workjexi2& i2 = workjexi2;
  const Workjexc1& c1 = workjexc1;
  // Starts from zeroed counters, so building the list again does not add to an earlier one.
  movie = MovieList{};
  movie.CVARTEC(1) = FString<20>("R (cm)");
  movie.CVARTEC(2) = FString<20>("Z (cm)");
  movie.NV = 2;
  const int ns = species_count();
  const int nsput = i2.ISPUTTER >= 1 ? list_bound(i2.ISPUTSPECS, ISPUTSPECDIM) : 0;
  // The options form the outer loop, so the variables appear in the order in which the user listed
  // them, not in species order. Names that match no species are passed over.
  for (int k = 1; k <= 125; ++k)
    for (int j = 1; j <= ns; ++j) {
      if (!(c1.CMOVIE_JEX(k) == c1.SPNAME(j))) continue;
      if (movie.NUMVAR == kDensityDim) too_many("CMOVIE_JEX", "species densities", kDensityDim);
      append(species10(j));
      movie.IWHICHVAR(++movie.NUMVAR) = j;
      // A species that is also among the sputtered ones takes two slots: number 7 is stored as 7
      // and then as -7, and the sign tells write_values which array to read.
      bool sputtered = false;
      for (int s = 1; s <= nsput; ++s) sputtered = sputtered || c1.CSPUTSPEC(s) == c1.SPNAME(j);
      if (!sputtered) continue;
      // Tested a second time because the density itself may have taken the last slot.
      if (movie.NUMVAR == kDensityDim) too_many("CMOVIE_JEX", "species densities", kDensityDim);
      append("SPF-" + species10(j));
      movie.IWHICHVAR(++movie.NUMVAR) = -j;
    }
  for (int k = 1; k <= 125; ++k)
    for (int j = 1; j <= ns; ++j) {
      if (!(c1.CMOVIE_JEXFLUX(k) == c1.SPNAME(j))) continue;
      if (movie.NUMFLUX == kSpeciesListDim) too_many("CMOVIE_JEXFLUX", "flux species", kSpeciesListDim);
      movie.IWHICHFLUX(++movie.NUMFLUX) = j;
      append("FR-" + species10(j));
      append("FZ-" + species10(j));
    }
  for (int k = 1; k <= 125; ++k)
    for (int j = 1; j <= ns; ++j) {
      if (!(c1.CMOVIE_JEXTEMP(k) == c1.SPNAME(j))) continue;
      if (movie.NUMTEMP == kSpeciesListDim) too_many("CMOVIE_JEXTEMP", "temperature species", kSpeciesListDim);
      movie.IWHICHTEMP(++movie.NUMTEMP) = j;
      append("T-" + species10(j));
    }
  // One gas temperature follows the whole group of species temperatures, not one for each.
  if (movie.NUMTEMP > 0) append("TG-AVE");
  single("TE", movie.NUMTE);
  single("PPOT", movie.NUMPOT);
  single("TIME", movie.NUMTIME);
  if (i2.ITARSEL == 1)
    for (int k = 1; k <= 125; ++k) {
      if (!(c1.CMOVIE_JEX(k) == "ETHETA") || i2.ICOILP <= 0) continue;
      // The room for all coils is tested before the first is stored, so the group goes in whole or
      // the run stops.
      if (movie.NUMETH + i2.ICOILP > ICOILPDIM) too_many("CMOVIE_JEX (ETHETA)", "coil field groups", ICOILPDIM);
      movie.IWHICHCOIL(++movie.NUMETH) = 1;
      append("ETHETA");
      append("PHASE");
      // A single coil gives ETHETA and PHASE. Two coils give ETHETA, PHASE, POWJEX-1, ETHETA-2,
      // PHASE-2 and POWJEX-2.
      if (i2.ICOILP >= 2) append("POWJEX-1");
      for (int c = 2; c <= i2.ICOILP; ++c) {
        movie.IWHICHCOIL(++movie.NUMETH) = c;
        for (const char* base : {"ETHETA-", "PHASE-", "POWJEX-"}) append(base + std::to_string(c));
      }
    }
  for (int k = 1; k <= 125; ++k)
    for (int j = 1; j <= ns; ++j) {
      if (!(c1.CMOVIE_SOURCE(k) == c1.SPNAME(j))) continue;
      if (movie.NUMSRCE == kSpeciesListDim) too_many("CMOVIE_SOURCE", "source species", kSpeciesListDim);
      append("S-" + species10(j));
      movie.IWHICHSRCE(++movie.NUMSRCE) = j;
      if (beam_on()) append("SEB-" + species10(j));
      if (photons_on()) {
        int IFLAG = 0;
        // Called here just for its flag. The answer is kept in ISHVSRCE, so that later frames
        // write a photon block for the same species as the name list shows.
        calcshv(j, IFLAG);
        movie.ISHVSRCE(movie.NUMSRCE) = IFLAG != 0 ? 1 : 0;
        if (IFLAG != 0) append("SHV-" + species10(j));
      }
    }
  // Zeros are skipped, so the process numbers may stand anywhere in the array with gaps between
  // them.
  for (int m = 1; m <= 2000; ++m) {
    const int n = workjexi1.IMOVIE_SPECIALNUM(m);
    if (n == 0) continue;
    if (n < 0)
      stop_with_message(Sink::ReportFirst,
                        {"", "**** ERROR ****",
                         "     IMOVIE_SPECIALNUM(" + std::to_string(m) + ") = " + std::to_string(n) +
                             ": a process number of the movie must be positive.",
                         ""});
    // Just the name is held at 9999; the full number goes into ISPECIAL and is used to find the
    // reaction. An overlong list is stopped by append before ISPECIAL, which has the same size,
    // can overflow.
    append("SRCE-" + std::to_string(std::min(n, 9999)));
    movie.ISPECIAL(++movie.NUMSPECIAL) = n;
  }
  single("RHO", movie.NUMRHO);
  single("POWALL", movie.NUMPOW);
  single("POWJEX", movie.NUMPOW1);
  single("POWRF", movie.NUMPOW2);
  single("POWRFE", movie.NUMPOW3);
  single("COLF", movie.NUMCOLF);
  single("ER", movie.NUMER);
  single("EZ", movie.NUMEZ);
  // Without the full-wave solver these three counters stay 0 even if the names are listed, so no
  // names and no blocks result.
  if (i2.IMAXWELL > 0) {
    single("BTHETA", movie.NUMBTHETA);
    single("ERM", movie.NUMERM);
    single("EZM", movie.NUMEZM);
  }
}

// --- Values: into XN_TEC, cleared first; "cells" are 1..IRBINS x
// --- 1..IZBINS, the "mesh" is IRMIN..IRMAX x IZMIN..IZMAX. ---

void clear() {
  // Needed before each variable: over_cells may fill less than the mesh that write_block prints,
  // and the remaining points would otherwise show the previous variable.
  for (float& v : frame.XN_TEC) v = 0.0f;
}
template <class F>
void over_cells(F&& f) {
  // Mind the names: the loop over cells takes plot_point_range, and the loop over the mesh below
  // takes plot_cell_range.
  const PlotRange r = plot_point_range();
  for (int j = r.jlo; j <= r.jhi; ++j)
    for (int i = r.ilo; i <= r.ihi; ++i) frame.XN_TEC(i, j) = static_cast<float>(f(i, j));
}
template <class F>
void over_mesh(F&& f) {
  const PlotRange r = plot_cell_range();
  for (int j = r.jlo; j <= r.jhi; ++j)
    for (int i = r.ilo; i <= r.ihi; ++i) frame.XN_TEC(i, j) = static_cast<float>(f(i, j));
}

float dens(int i, int j, int k) { return field_at(workjexr1.DENS, i, j, k); }

// The electron-impact reaction (rate from the electron modules) of process
// number n; 0 when none has it (its zone then holds zeros).
int reaction_of(int n) {
  // The first match wins, so a process number that several reactions share is represented by the
  // lowest-numbered of them.
  for (int r = 1; r <= reaction_count(); ++r)
    if (workjexd1.RATEA(r) == 0.0 && workjexi1.ISPECNUM(r) == n) return r;
  return 0;
}

// Writes the block of XN_TEC: the mesh rows to the 2-D file, the column of
// the axial line to the 1-D file.
void write_block(int IRPLOT) {
  const Workjexi2& i2 = workjexi2;
  std::vector<float> v;
  // Each row is a separate write and starts on a new line: ten values give a line of seven and one
  // of three. Tecplot reads the numbers in sequence, with the radial index fastest.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    v.clear();
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) v.push_back(frame.XN_TEC(i, j));
    write_fmt(kUnit2d, "(1P,7E11.3)", std::span<const float>(v));
  }
  v.clear();
  // The line file gets its values from the same plane, so both files agree for each variable.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) v.push_back(frame.XN_TEC(IRPLOT, j));
  write_fmt(kUnit1d, "(1P,7E11.3)", std::span<const float>(v));
}

void write_values(int MODE, int IRPLOT) {
  const Workjexi2& i2 = workjexi2;
  const bool inst = MODE == 2;
  // One call writes exactly one variable, so the number of calls in a frame has to equal the
  // number of names after the coordinates.
  const auto emit = [&](auto&& produce) {
    clear();
    produce();
    write_block(IRPLOT);
  };
  // A time-resolved frame first refreshes the sources and the power from
  // the state the fluid step left.
  const int refreshed =
      movie.NUMSPECIAL + movie.NUMSRCE + movie.NUMRHO + movie.NUMPOW + movie.NUMPOW1 + movie.NUMPOW2 + movie.NUMPOW3;
  // Runs once, ahead of all blocks, because the sources, the charge density and the power below
  // are read from what it leaves. An iteration frame does without it.
  if (inst && refreshed > 0) sefunc_set();
  for (int n = 1; n <= movie.NUMVAR; ++n) {
    // The sign selects the array and the size gives the species: -7 reads the sputtered density of
    // species 7.
    const int s = std::abs(movie.IWHICHVAR(n));
    if (movie.IWHICHVAR(n) > 0) {
      const double scale = workjexr1.SPSCALE(s);
      emit([&] {
        if (inst)
          over_cells([&](int i, int j) { return field_at(workchemd3.DEN, i, j, s) * scale; });
        else
          over_cells([&](int i, int j) { return dens(i, j, s) * workjexr1.SPSCALE(s); });
      });
    } else {
      emit([&] { over_cells([&](int i, int j) { return field_at(worksputter.DENSPUT, i, j, s); }); });
    }
  }
  for (int n = 1; n <= movie.NUMFLUX; ++n) {
    const int s = movie.IWHICHFLUX(n);
    // References, not copies: the mode picks the array once, and both components come from the
    // same pair, instantaneous or averaged.
    const auto& FR = inst ? workfluidcircuit.FLUXR : workkinkept.FLUXRAVE;
    const auto& FZ = inst ? workfluidcircuit.FLUXZ : workkinkept.FLUXZAVE;
    emit([&] { over_cells([&](int i, int j) { return field_at(FR, i, j, s); }); });
    emit([&] { over_cells([&](int i, int j) { return field_at(FZ, i, j, s); }); });
  }
  for (int n = 1; n <= movie.NUMTEMP; ++n) {
    const int s = movie.IWHICHTEMP(n);
    emit([&] { over_cells([&](int i, int j) { return field_at(workcfgas.TSPEC, i, j, s); }); });
  }
  if (movie.NUMTEMP > 0) emit([&] { over_cells([&](int i, int j) { return field_at(workchemd3.TGASN, i, j); }); });
  if (movie.NUMTE == 1)
    emit([&] {
      if (inst)
        over_cells([&](int i, int j) { return field_at(vok_electron_temperature.TEFL, i, j); });
      else
        over_cells([&](int i, int j) { return field_at(vok_electron_temperature.TEFL, i, j); });
    });
  // The time-resolved movie shows PHI, the iteration movie POTEN; both are defined on the mesh,
  // not just the cells.
  if (movie.NUMPOT == 1)
    emit([&] {
      if (inst)
        over_mesh([&](int i, int j) { return field_at(workkind2.PHI, i, j); });
      else
        over_mesh([&](int i, int j) { return field_at(workcfdiag.POTEN, i, j); });
    });
  if (movie.NUMTIME == 1) {
    // One number for the whole frame, yet the block layout needs a value at every point, so it
    // fills the plane. In mode 2 the time within the current call is added: 1.0e-5 and 2.0e-7 give
    // 1.02e-5.
    const double t = workcfgas.TIMEKIN + (inst ? workkind3.TCALL : 0.0);
    emit([&] { over_mesh([&](int, int) { return t; }); });
  }
  for (int n = 1; n <= movie.NUMETH; ++n) {
    const int c = movie.IWHICHCOIL(n);
    emit([&] { over_mesh([&](int i, int j) { return field_at(worktarselr1.ETHAMP, i, j, c); }); });
    emit([&] { over_mesh([&](int i, int j) { return field_at(worktarselr1.ETHPHS, i, j, c); }); });
    if (n > 1 || i2.ICOILP > 1)
      emit([&] { over_mesh([&](int i, int j) { return field_at(worktarselr2.POWCELL, i, j, c); }); });
  }
  const auto& S = workjexplot.SPSOURCE;
  for (int n = 1; n <= movie.NUMSRCE; ++n) {
    const int s = movie.IWHICHSRCE(n);
    if (beam_on()) {
      // Has to come before the two blocks, which both read slot 0: the first shows the species'
      // source less that part, the second the part itself.
      calcseb(s);
      emit([&] { over_cells([&](int i, int j) { return field_at(S, i, j, s) - field_at(S, i, j, 0); }); });
      emit([&] { over_cells([&](int i, int j) { return field_at(S, i, j, 0); }); });
    } else {
      emit([&] { over_cells([&](int i, int j) { return field_at(S, i, j, s); }); });
    }
    // The saved flag decides whether a block is written, the fresh IFLAG what is in it. If the
    // photon source is gone in this frame the block holds zeros, so the count still fits the
    // names. The call comes after the beam blocks because it also uses slot 0.
    if (photons_on() && movie.ISHVSRCE(n) == 1) {
      int IFLAG = 0;
      calcshv(s, IFLAG);
      emit([&] { over_cells([&](int i, int j) { return IFLAG != 0 ? field_at(S, i, j, 0) : 0.0f; }); });
    }
  }
  // The rate of the reaction (in a time-resolved frame with its harmonics
  // at the current time) times the density of its partner.
  const bool harmonics = inst && i2.IHARMONIC >= 1 && i2.ITER >= i2.IHARMONIC;
  for (int n = 1; n <= movie.NUMSPECIAL; ++n) {
    const int r = reaction_of(movie.ISPECIAL(n));
    emit([&] {
      // Leaves the cleared plane as it is, so an unknown process number still yields a block of
      // zeros and keeps its place in the list.
      if (r == 0) return;
      over_cells([&](int i, int j) { return field_at(vok_electron_rates.RATEEI, i, j, r); });
      // Works on the rate already in the plane, so it has to come after the fill and before the
      // density factor, which then applies to the harmonics too.
      if (harmonics) source_set_harmonic(frame.XN_TEC, r);
      // With no partner the factor is 0 and the block is zero, as in the main result file.
      const int p = reaction_partner(r);
      const PlotRange c = plot_point_range();
      for (int j = c.jlo; j <= c.jhi; ++j)
        for (int i = c.ilo; i <= c.ihi; ++i) frame.XN_TEC(i, j) *= p >= 1 ? dens(i, j, p) : 0.0f;
    });
  }
  if (movie.NUMRHO == 1) emit([&] { over_mesh(net_charge_density); });
  const auto& PW = workjexplot.PWRINST;
  // In mode 2 this is the sum of POWPLASTOT and the first slice of PWRINST; in mode 1 it is one
  // stored total.
  if (movie.NUMPOW == 1)
    emit([&] {
      if (inst)
        over_cells([&](int i, int j) { return field_at(worktarselr3.POWPLASTOT, i, j) + field_at(PW, i, j, 1); });
      else
        over_cells([&](int i, int j) { return field_at(worktarselr3.POWCELLTOT, i, j); });
    });
  if (movie.NUMPOW1 == 1) emit([&] { over_cells([&](int i, int j) { return field_at(worktarselr3.POWPLASTOT, i, j); }); });
  // "POWRF" and "POWRFE": all charged species, then the electrons.
  struct RfPower {
    // Ties the flag of each name to its slice of PWRINST for mode 2 and to its averaging function
    // for mode 1, so one loop serves both quantities.
    int listed, slice;
    double (*averaged)(int, int);
  };
  for (const RfPower& p :
       {RfPower{movie.NUMPOW2, 1, rf_power_all}, RfPower{movie.NUMPOW3, 2, rf_power_electrons}})
    if (p.listed == 1)
      emit([&] {
        if (inst)
          over_cells([&](int i, int j) { return field_at(PW, i, j, p.slice); });
        else
          over_cells([&](int i, int j) { return p.averaged(i, j); });
      });
  if (movie.NUMCOLF == 1)
    emit([&] {
      // The species index is held at 1 or more, so that a run without an electron species does not
      // read the array at an invalid index.
      if (inst)
        over_cells([&](int i, int j) { return field_at(workchemd3.COLFREQ_SP, i, j, std::max(electron_species(), 1)); });
      else
        over_cells([&](int i, int j) { return field_at(workkind1.COLFEAVE, i, j); });
    });
  // These fields and the full-wave ones below come from the same arrays in both modes.
  if (movie.NUMER == 1) emit([&] { over_mesh([&](int i, int j) { return field_at(workkind2.ER, i, j); }); });
  if (movie.NUMEZ == 1) emit([&] { over_mesh([&](int i, int j) { return field_at(workkind2.EZ, i, j); }); });
  // The full-wave fields.
  const auto& fw = work_maxwelldp1;
  if (movie.NUMBTHETA == 1) emit([&] { over_mesh([&](int i, int j) { return field_at(fw.BTHETA_MAXWELL, i, j); }); });
  if (movie.NUMERM == 1) emit([&] { over_mesh([&](int i, int j) { return field_at(fw.E1_MAXWELL, i, j); }); });
  if (movie.NUMEZM == 1) emit([&] { over_mesh([&](int i, int j) { return field_at(fw.E2_MAXWELL, i, j); }); });
}

void write_names(int unit) {
  // Starts at 3 because the coordinates stand on the VARIABLES line itself. Just the last name
  // goes without a comma: with five names, 3 and 4 have one and 5 does not.
  for (int k = 3; k <= movie.NV; ++k)
    write_fmt(unit, k < movie.NV ? "(8X,'\"',A20,'\"',',')" : "(8X,'\"',A20,'\"')", movie.CVARTEC(k));
}

}  // namespace

std::vector<std::string> movie_variable_names() {
  // Rebuilds the shared list from the current options, replacing the one kept for the frames; the
  // names include R and Z.
  build_list();
  std::vector<std::string> names;
  for (int k = 1; k <= movie.NV; ++k) names.emplace_back(movie.CVARTEC(k).view());
  return names;
}

std::vector<std::string> movie_files(int MODE) {
  // The order matters to writemovie: the first name is the plane file, the second the line file.
  if (MODE == 1) return {"movie_jex.pdt", "movie_jex_1d.pdt"};
  return {"movie1.pdt", "movie1_1d.pdt"};
}

void writemovie(int MODE, int& IFRAME) {
  trace_call("writemovie");
  const Workjexi2& i2 = workjexi2;
  const int IRBINS = workjexi1.IRBINS;
  // Turns the radius of the axial line into a column. With RADIUS 15, IRBINS 30 and a location of
  // 5 this gives 9.9999, which is cut to 9 and becomes column 10; without the factor just below 1
  // it would be 11.
  float x = ((0.99999f * workjexr4.RPLOTLOC_MOVIE) * static_cast<float>(IRBINS)) / workjexr4.RADIUS;
  // Converting an infinite or far too large float to int is undefined, so the value is bounded
  // first. A zero RADIUS ends up in column 1.
  x = std::isfinite(x) ? std::clamp(x, -1.0f, static_cast<float>(IRBINS)) : 0.0f;
  const int IRPLOT = std::clamp(static_cast<int>(x) + 1, 1, std::max(IRBINS, 1));

  // The iteration movie counts its own frames and overwrites the caller's number; in the other
  // mode the caller's number is used as given.
  if (MODE == 1) IFRAME = ++frame.IMOVIEA_1;
  // A time-resolved movie starts at frame 1 in iteration IMOVIE_START; a
  // frame below 1 would append to files that were never created.
  if (IFRAME < 1)
    stop_with_message(Sink::ReportFirst,
                      {"", "**** ERROR ****",
                       "     Movie frame " + std::to_string(IFRAME) +
                           " of the time-resolved movie: its frames are counted from IMOVIE_START, which must be 1 "
                           "or more.",
                       ""});
  const std::vector<std::string> files = movie_files(MODE);
  const bool first = IFRAME == 1;
  if (first) {
    // The first frame creates both files; later ones reopen them and add at the end, which relies
    // on the close at the end of each call.
    open_unit(kUnit2d, files[0], FileStatus::New);
    open_unit(kUnit1d, files[1], FileStatus::New);
  } else {
    open_unit(kUnit2d, files[0], FileStatus::Old, FileForm::Formatted, FilePosition::Append);
    open_unit(kUnit1d, files[1], FileStatus::Old, FileForm::Formatted, FilePosition::Append);
  }

  if (first) {
    build_list();
    // Cuts the run title to the 61 characters that the title line prints.
    frame.CASENAME_TEC = FString<61>(workjexc2.RunTitle.view().substr(0, 61));
    for (int unit : {kUnit2d, kUnit1d}) write_fmt(unit, "(1X,'TITLE = ','\"',A61,'\"')", frame.CASENAME_TEC);
    // Both ends count, so IRMIN 1 and IRMAX 40 give 40 points.
    frame.IRMAXA = i2.IRMAX - i2.IRMIN + 1;
    frame.IZMAXA = i2.IZMAX - i2.IZMIN + 1;
    // The spacing puts point 1 at zero and the last bin on the outer edge: RADIUS 20 with 41 bins
    // gives 0.5, so point 41 lies at 20. Both bin counts have to be above 1.
    const float DR = workjexr4.RADIUS / static_cast<float>(IRBINS - 1);
    const float DZ = workjexr4.HEIGHT / static_cast<float>(workjexi1.IZBINS - 1);
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) frame.RM_TEC(i) = static_cast<float>(i - 1) * DR;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) frame.ZM_TEC(j) = static_cast<float>(j - 1) * DZ;
    // With no variable selected the coordinates close the list.
    const bool more = movie.NV > 2;
    // The plane file names two coordinates, the line file just Z. Variable 1 therefore differs
    // between the files, which the D= lists below take into account.
    write_fmt(kUnit2d, more ? "(5X,'VARIABLES=','\"R (cm)\",','\"Z (cm)\",')" : "(5X,'VARIABLES=','\"R (cm)\",','\"Z (cm)\"')");
    write_fmt(kUnit1d, more ? "(5X,'VARIABLES=','\"Z (cm)\",')" : "(5X,'VARIABLES=','\"Z (cm)\"')");
    write_names(kUnit2d);
    write_names(kUnit1d);
    geom_boundaries2d(kUnit2d);
  }

  // Exactly nine characters: iteration 12 gives "ITER=  12". Numbers above 9999 do not fit the
  // four columns and print as asterisks.
  frame.CVAR9 = FString<9>(fformat("(A,I4)", MODE == 1 ? "ITER=" : "CYCL=", MODE == 1 ? i2.ITER : IFRAME));
  // Each size has three columns, so a mesh of more than 999 points in one direction would print
  // asterisks here.
  write_fmt(kUnit2d, "(5X,'ZONE  I=',I3,', J=',I3,', F=BLOCK,')", frame.IRMAXA, frame.IZMAXA);
  // From the second frame on, D= tells Tecplot to take the listed variables from the first zone.
  // The coordinates are therefore written just once, by the block below, and the two conditions
  // have to stay in step.
  write_fmt(kUnit2d, first ? "(11X,'T=\"',A9,'\"')" : "(11X,'T=\"',A9,'\"',', D=(1,2)')", frame.CVAR9);
  write_fmt(kUnit1d, "(5X,'ZONE  I=',I3,', F=BLOCK,')", frame.IZMAXA);
  write_fmt(kUnit1d, first ? "(11X,'T=\"',A9,'\"')" : "(11X,'T=\"',A9,'\"',', D=(1)')", frame.CVAR9);

  if (first) {
    std::vector<float> v;
    const int i0 = i2.IRMIN, j0 = i2.IZMIN;
    // The block layout wants a coordinate for every mesh point, so the same row of radii is
    // repeated for each axial position.
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
      v.assign(&frame.RM_TEC(i0), &frame.RM_TEC(i0) + frame.IRMAXA);
      write_fmt(kUnit2d, "(1P,7E11.3)", std::span<const float>(v));
    }
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
      // Z is constant along a row, so its value is repeated once for each radial point.
      v.assign(static_cast<std::size_t>(frame.IRMAXA), frame.ZM_TEC(j));
      write_fmt(kUnit2d, "(1P,7E11.3)", std::span<const float>(v));
    }
    // The line file has one point for each axial position, so a single list is enough.
    v.assign(&frame.ZM_TEC(j0), &frame.ZM_TEC(j0) + frame.IZMAXA);
    write_fmt(kUnit1d, "(1P,7E11.3)", std::span<const float>(v));
  }
  write_values(MODE, IRPLOT);
  close_unit(kUnit2d);
  close_unit(kUnit1d);
}

}  // namespace duvo
