#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/units.h"

namespace duvo::test {

ScratchDir::ScratchDir() : old_(std::filesystem::current_path()) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "duvo-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  std::filesystem::current_path(dir_);
}

ScratchDir::~ScratchDir() {
  try {
    close_all_units();
  } catch (...) {
  }
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
  std::filesystem::remove_all(dir_, ec);
}

std::string output_of_stop(const std::function<void()>& f) {
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  testing::internal::CaptureStdout();
  try {
    f();
    ADD_FAILURE() << "the run must stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  close_unit(kReportUnit);
  return out + read_file("jex.out");
}

void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream o(p, std::ios::binary);
  o << text;
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream i(p, std::ios::binary);
  std::stringstream s;
  s << i.rdbuf();
  return s.str();
}

std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream i(p);
  std::vector<std::string> v;
  std::string l;
  while (std::getline(i, l)) v.push_back(l);
  return v;
}

std::filesystem::path source_path(const std::string& relative) { return std::filesystem::path(DUVO_SOURCE_DIR) / relative; }

std::map<std::string, std::vector<Fact>> read_facts(const std::string& relative) {
  std::map<std::string, std::vector<Fact>> facts;
  std::ifstream in(source_path(relative));
  EXPECT_TRUE(in.good()) << "cannot open " << relative;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::istringstream s(line.substr(0, line.find('#')));
    std::string name, key, a;
    if (!(s >> name >> key)) continue;
    Fact f{key, {}, n};
    while (s >> a) f.args.push_back(a);
    facts[name].push_back(f);
  }
  return facts;
}

__attribute__((no_sanitize("address"))) void fill_pattern(void* at, std::size_t words, std::uint32_t seed) {
  auto* w = static_cast<std::uint32_t*>(at);
  for (std::size_t k = 0; k < words; ++k) w[k] = (static_cast<std::uint32_t>(k * 2654435761u) ^ seed) & ~0x40000000u;
}

}  // namespace duvo::test
