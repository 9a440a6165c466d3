// The main of a benchmark whose code writes files (reports, scratch tables):
// runs the benchmarks in a fresh folder under the temporary directory, its
// name ending in the process id (benchmarks run side by side on other cores
// get folders of their own), and removes it afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/units.h"

namespace duvo::bench {

inline int run_in_scratch(const std::string& name, int argc, char** argv) {
  const auto dir = std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  close_all_units();
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace duvo::bench
