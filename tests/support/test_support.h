// Helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <functional>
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

}  // namespace duvo::test
