// The main program jex and the values it keeps for the whole run.
#pragma once

#include <cstdint>

#include "common/fstring.h"

namespace duvo {

// Values of the main program (not a global state block: no other module reads
// them). The deck keys among them are bound like every other option; twelve
// of those are accepted for old decks and have no effect.
struct JexMain {
  std::int32_t ISECS{};       // CPU time reading of the timer, hundredths of a second
  float CONVERGE{};           // global convergence criterion
  float TWAFER{};             // wafer thickness, passed to the wafer locator
  std::int32_t IWSOURCE{};    // passed to the 2-D result writer
  std::int32_t IUSIFT{};      // unit the mechanism is read from: 20, or 50 after species exclusion
  std::int32_t IHVSFLAG{};    // photon-species flag of the mechanism reader
  std::int32_t IUEXC{};       // unit of jex.exc (11)
  std::int32_t IUEXC_DAT{};   // unit of jex_exc.dat (50)
  std::int32_t ICONTROL_CASE{};
  std::int32_t ICONTROL_ITERS{};
  std::int32_t IOTHER{};      // previous-snapshot slot of the convergence statistics
  float PAVE{}, PTOTAL{}, PJEXTOT{}, POWSTOCH{}, POWSTOCHT{}, PAVE1{};  // powers of the iteration
  std::int32_t IMOVIEA{};     // movie frame number
  std::int32_t ITECPLOTA{};   // iteration passed to the surface Tecplot conversion
  SpeciesName CWORK10{};      // latest species name of a deck table (test on "HV")
  // Deck keys without effect.
  float XICUR{};
  std::int32_t INORMEF{};
  std::int32_t ILOCSR{};
  std::int32_t ILOCSZ{};
  std::int32_t INORMSIG{};
  std::int32_t IDUST{};
  float GAMMA{};
  float WTSEC{};
  std::int32_t IEF{};
  float ETHETA{};
  float VPLASMA{};
  std::int32_t IVPLASMA{};
};
extern JexMain jexmain;

// The main program: start-up, set-up, the outer iteration loop and the end of
// run, in the working directory. Ends by returning (exit status 0) or by
// throwing RunStop / InputError / IoError.
void jex();

// Stores the default of every option and sets CONVERGE to 1.0E-20.
void setdefault(float& CONVERGE);

// Reads the title, the namelist groups and the record tables of jex.nam
// (unit 5, open and at its start; jex.out open on unit 89). Closes unit 5.
// Stops the run when a required group is missing.
void read_input_deck();
// Whether jex.nam gave the full-wave options (DATAIN_MAXWELL): read when
// IMAXWELL is on, and on a restart, whose file may switch the option on.
bool deck_gives_full_wave_options();

// Sets every global state block that holds options, and the main program's
// values, to zero (strings to zero bytes): the state at process start.
void zero_state_blocks();

}  // namespace duvo
