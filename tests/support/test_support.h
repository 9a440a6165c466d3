// Helpers shared by the test suites.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace duvo::test {

// Makes a fresh empty directory, changes into it, and on destruction closes
// every unit, changes back and removes the directory.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

void write_file(const std::filesystem::path& p, const std::string& text);
std::string read_file(const std::filesystem::path& p);
std::vector<std::string> read_lines(const std::filesystem::path& p);

// Runs `f`, which must stop the run with status 1 (a test failure
// otherwise), with the report jex.out open (created new in the current
// directory); returns what it wrote to the terminal followed by the report.
std::string output_of_stop(const std::function<void()>& f);

// A file of the source tree (tests/fixtures/..., examples/...).
std::filesystem::path source_path(const std::string& relative);

// One line "NAME KEY ARGUMENTS..." of a file of stated facts ('#' starts a
// comment): the key, the arguments and the line number.
struct Fact {
  std::string key;
  std::vector<std::string> args;
  int line;
};

// The facts of a source-tree file (data/xsec/stated.txt, ...), grouped by NAME
// in the order of the file; a file that cannot be opened is a test failure.
std::map<std::string, std::vector<Fact>> read_facts(const std::string& relative);

// Writes word k of the `words` 32-bit words at `at` as
// (k * 2654435761) ^ seed with bit 30 cleared (so that no 32-bit real, nor
// the high word of a 64-bit one, is an infinity or a NaN): a pattern that
// tells every word of a state block from the next and from another seed's. Compiled optimised and without
// the address checks, so that the checked build fills a full-size block in
// well under a second.
void fill_pattern(void* at, std::size_t words, std::uint32_t seed);

}  // namespace duvo::test
