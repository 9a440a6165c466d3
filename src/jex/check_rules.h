// The rule groups of the option checks and what they share: the message
// writer with the error flag, and the lookups in the mesh's material codes
// and the mechanism's species names.
//
// Each group reads and corrects options in the global state blocks in place;
// the groups run in one fixed order (check_input.cpp), later groups seeing
// the corrections of earlier ones.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/farray.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/messages.h"
#include "jex/check_input.h"
#include "services/list_bound.h"

namespace duvo {

// What a user can do when the build's arrays are too small. The messages
// ask to "rewrite jexbig.mac, jexa.mac and recompile", files of another build
// system; these lines follow them and name what this project has.
// A module whose arrays this build leaves at size one: the full build has them.
std::vector<std::string> full_build_lines();
// A compiled limit `name`, `here` in this build and `full` in the full build,
// that the run needs to be at least `needed`.
std::vector<std::string> limit_lines(std::string_view name, int here, int full, long long needed);
// The same for a limit that every build shares.
std::vector<std::string> same_limit_lines(std::string_view name, int limit, long long needed);
// `lines` with `remedy` inserted after the last line that is not empty.
std::vector<std::string> with_remedy(std::vector<std::string> lines, const std::vector<std::string>& remedy);

// Writes the messages of one pass of the checks and keeps the error flag.
class CheckRun {
 public:
  // A message written with a Fortran layout and its values, jex.out first
  // unless another sink is given.
  template <class... A>
  void error(std::string_view layout, const A&... values) {
    emit(Sink::ReportFirst, true, format_lines(layout, values...));
  }
  template <class... A>
  void warning(std::string_view layout, const A&... values) {
    emit(Sink::ReportFirst, false, format_lines(layout, values...));
  }
  template <class... A>
  void error_to(Sink sink, std::string_view layout, const A&... values) {
    emit(sink, true, format_lines(layout, values...));
  }
  template <class... A>
  void warning_to(Sink sink, std::string_view layout, const A&... values) {
    emit(sink, false, format_lines(layout, values...));
  }

  // An error (or a warning) that asks for larger compiled arrays: the
  // message, then `remedy` (full_build_lines or limit_lines) after its last
  // line of text.
  template <class... A>
  void size_error(const std::vector<std::string>& remedy, std::string_view layout, const A&... values) {
    emit(Sink::ReportFirst, true, with_remedy(format_lines(layout, values...), remedy));
  }
  template <class... A>
  void size_error_to(Sink sink, const std::vector<std::string>& remedy, std::string_view layout,
                     const A&... values) {
    emit(sink, true, with_remedy(format_lines(layout, values...), remedy));
  }

  void emit(Sink sink, bool is_error, std::vector<std::string> lines);
  bool failed() const { return outcome_.error; }
  CheckOutcome take() { return std::move(outcome_); }

 private:
  CheckOutcome outcome_;
};

// A rule of the common shape: when `applies`, write `text` (an error or a
// warning) and then apply `correct` (may be null).
struct CheckRule {
  bool is_error;
  bool (*applies)();
  std::vector<std::string> (*text)();
  void (*correct)();
};
void apply_rules(CheckRun& run, std::span<const CheckRule> rules);

// A size-switch rule: the option needs a module whose arrays the build left
// at size one when its switch is not 1.
struct SizeSwitchRule {
  int isizeparam;   // value of the switch in this build
  bool (*needs)();  // the option's condition
  std::string_view layout;
};
void apply_size_switch_rules(CheckRun& run, std::span<const SizeSwitchRule> rules);

// A material code that occurs among CMATSA(1..IMATS) of the mesh.
bool mesh_has_material(const FString<1>& code);
// Entries 1..entries of the material list `key` (at most its 16) that name
// no material of the mesh: an error for each, naming the key, the entry and
// the code, saying what the entry would not do (`lost`), and listing the
// materials the mesh has. Such an entry would otherwise switch its part of
// the feature off without a word. A count beyond the list is refused by its
// count check; its entries are not tested.
void refuse_materials_not_in_mesh(CheckRun& run, std::string_view key, const FArray<FString<1>, 1, 16>& codes,
                                  int entries, std::string_view lost);
// A name among SPNAME(1..ISNUM) of the mechanism.
bool mechanism_has_species(const SpeciesName& name);

// Every real option a finite number (each other one reported, naming it);
// returns whether all were. The rule groups compute with the options, so the
// checks stop after this one when it fails.
bool check_finite_options(CheckRun& run);
// Quantities that cannot be negative (pressures, temperatures, lengths, time
// steps).
void check_not_negative(CheckRun& run);
// Driving frequencies of the deck no larger than 1e12 Hz in magnitude.
void check_frequencies(CheckRun& run);
// A kinetics run needs a positive span DTPOS.
void check_kinetics_span(CheckRun& run);

// Checks added for counts and values that would overrun a list or divide by
// zero later in the run.
void check_counts_and_ranges(CheckRun& run);

// Field solvers, electron Monte Carlo, species and sputtering (groups 1-10).
void check_field_solvers(CheckRun& run);
void check_electron_mc_options(CheckRun& run);
void check_run_settings(CheckRun& run);
void check_species_lists(CheckRun& run, std::int32_t IHVSFLAG);
// The photon beam: its pulse waveform, photon count and photon table rows.
void check_photon_beam(CheckRun& run);
void check_cross_terms_and_bins(CheckRun& run);
void check_microwave(CheckRun& run);
// The static magnetic field: its coils and magnets, and what sets its scale.
void check_static_field(CheckRun& run);
void check_sputtering(CheckRun& run);
void check_rf_power_normalisation(CheckRun& run);
void check_itavek(CheckRun& run);
void check_controller(CheckRun& run);

// Wafer, electron Monte Carlo statistics and heavy-particle Monte Carlo
// (groups 11-14).
void check_wafer(CheckRun& run);
void check_statistics_switches(CheckRun& run);
void check_pcmc(CheckRun& run);
void check_electron_mc_statistics(CheckRun& run);

// Radiation, sparse solver, ion Monte Carlo, recorded iterations, movies,
// implicit electrons, sheath heating, nozzles and pumps (groups 15-22).
void check_radiation_transport(CheckRun& run);
void check_sparse_solver(CheckRun& run);
void check_ion_mc(CheckRun& run);
void check_recorded_iterations(CheckRun& run);
void check_movies(CheckRun& run);
void check_implicit_electrons(CheckRun& run);
void check_sheath_heating(CheckRun& run);
void check_nozzles_and_pumps(CheckRun& run);

// Coils, full-wave solver, particle counts and circuit (groups 23-33).
void check_coil_circuits(CheckRun& run);
void check_coil_pulse(CheckRun& run);
void check_power_and_substeps(CheckRun& run);
void check_full_wave(CheckRun& run);
void check_beam_particles(CheckRun& run);
void check_electron_particles(CheckRun& run);
void check_external_circuit(CheckRun& run);
void check_dsmc(CheckRun& run);
void check_neutral_window(CheckRun& run);
void check_electron_momentum(CheckRun& run);
void check_beam_bulk(CheckRun& run);

// Materials, flow, species, threads and special modes (groups 34-52).
void check_materials_in_mesh(CheckRun& run);
void check_custom_waveforms(CheckRun& run);
void check_velocity_sampling(CheckRun& run);
void check_acceleration_start(CheckRun& run);
void check_threads_and_multigrid(CheckRun& run);
// The electron-impact process count of one species (0 when not in the table).
using ProcessCount = std::function<std::int32_t(const SpeciesName&)>;
void check_eimpact_count(CheckRun& run, const ProcessCount& process_count);
std::int32_t species_table_process_count(const SpeciesName& name);
void check_momentum_and_regions(CheckRun& run);
void check_tabulated_rates(CheckRun& run);
void check_pressure_sensor(CheckRun& run);
void check_prescribed_flow(CheckRun& run);
void check_node_lists(CheckRun& run);
void check_material_temperatures(CheckRun& run);
void check_threaded_electron_mc(CheckRun& run);
void check_temperature_lockstep(CheckRun& run);
void check_aerosol(CheckRun& run);
void check_ion_pumping(CheckRun& run);
void check_mass_changing(CheckRun& run);
void check_surface_kinetics(CheckRun& run);
void check_low_frequency(CheckRun& run);
// Arrays of the build that the run leaves unused (the full build's modules
// that are off, its thread slices beyond IVOK_THREADS): one warning naming
// them all.
void check_unused_arrays(CheckRun& run);

}  // namespace duvo
