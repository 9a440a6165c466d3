// What the fuzz drivers share. Each driver feeds one reader of a file that a
// user writes (jex.nam, jex.dat, zoneplan.out, zoneplan.dat) with the bytes of
// one input, in a scratch working directory of its own, and runs it the way
// the program does. An error stop, a bad-input error and an I/O error are the
// reader's normal answers to a bad file; anything else (a sanitizer report, a
// failed bounds check, another exception, a hang) is a finding. After every
// input the units are closed and the state of a fresh process restored, so
// that inputs do not see each other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace duvo::fuzz {

// A file of the source tree copied into the scratch directory under `name`.
struct FixedFile {
  const char* source;  // relative to the source tree
  const char* name;
};

// Once per process: makes the scratch directory, changes into it, copies the
// fixed files there, and sends standard output to /dev/null (and takes
// standard input from it: every question of the mesh generator is declined).
void prepare(std::initializer_list<FixedFile> fixed);

// Removes every file of the scratch directory that is not a fixed file (what
// the last input's run created), then writes the input as `name`.
void write_input(const char* name, const std::uint8_t* data, std::size_t size);

// Runs `reader` and takes the program's error stops and input errors as its
// answer; then closes every unit and resets all state.
void run_reader(void (*reader)());

}  // namespace duvo::fuzz
