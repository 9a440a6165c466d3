#include "fuzz_harness.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "common/errors.h"
#include "common/units.h"
#include "state_registry.h"

namespace duvo::fuzz {

namespace fs = std::filesystem;

namespace {
std::set<std::string> fixed_names;
fs::path scratch;

// The scratch directory goes when the fuzzer ends normally; after a crash it
// stays with the run's last files beside the reproducer.
void remove_scratch() {
  std::error_code ec;
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(scratch, ec);
}
}  // namespace

void prepare(std::initializer_list<FixedFile> fixed) {
  std::string tmpl = (fs::temp_directory_path() / "duvo-fuzz-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch directory");
  for (const FixedFile& f : fixed) {
    fs::copy_file(fs::path(DUVO_SOURCE_DIR) / f.source, fs::path(tmpl) / f.name);
    fixed_names.insert(f.name);
  }
  fs::current_path(tmpl);
  scratch = tmpl;
  std::atexit(remove_scratch);
  if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "r", stdin))
    throw std::runtime_error("cannot redirect the terminal to /dev/null");
}

void write_input(const char* name, const std::uint8_t* data, std::size_t size) {
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    if (!fixed_names.count(e.path().filename().string())) fs::remove_all(e.path());
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void run_reader(void (*reader)()) {
  try {
    reader();
  } catch (const RunStop&) {
  } catch (const InputError&) {
  } catch (const IoError&) {
  }
  close_all_units();
  reset_all_state();
  std::clearerr(stdin);
}

}  // namespace duvo::fuzz
