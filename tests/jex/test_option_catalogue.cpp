// The option catalogue against the published key lists: every key's group,
// type, size, state block and default, as stored by setdefault.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "jex/jex_main.h"
#include "jex/option_catalogue.h"
#include "state_registry.h"
#include "workcs.h"
#include "workcon.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd2.h"
#include "workjexd8.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workkin.h"

namespace duvo {
namespace {

std::string type_name(const OptionEntry& e) {
  switch (e.type) {
    case OptType::I: return "I";
    case OptType::R: return "R";
    case OptType::D: return "D";
    case OptType::C: return "C" + std::to_string(e.length);
  }
  return "?";
}

// The stored value of element i (from 1) as the listing writes it.
std::string element_text(const OptionEntry& e, int i) {
  char buf[64];
  const std::size_t at = static_cast<std::size_t>(i - 1);
  switch (e.type) {
    case OptType::I: return std::to_string(static_cast<const std::int32_t*>(e.slot)[at]);
    case OptType::R: std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(static_cast<const float*>(e.slot)[at])); return buf;
    case OptType::D: std::snprintf(buf, sizeof buf, "%.17g", static_cast<const double*>(e.slot)[at]); return buf;
    case OptType::C: {
      const char* p = static_cast<const char*>(e.slot) + at * static_cast<std::size_t>(e.length);
      std::string s = "'";
      for (int k = 0; k < e.length; ++k) s += p[k] == '\0' ? std::string("\\0") : std::string(1, p[k]);
      return s + "'";
    }
  }
  return "?";
}

std::string listing_line(const OptionEntry& e) {
  std::string s = std::string(e.group) + " " + std::string(e.key) + " " + type_name(e) + " " + std::to_string(e.count) +
                  " " + std::string(e.block);
  if (e.count == 0) return s + " " + element_text(e, 1);
  for (int i = 1; i <= e.count;) {
    const std::string v = element_text(e, i);
    int j = i;
    while (j + 1 <= e.count && element_text(e, j + 1) == v) ++j;
    s += " " + std::to_string(i) + "-" + std::to_string(j) + "=" + v;
    i = j + 1;
  }
  return s;
}

class OptionCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    setdefault(jexmain.CONVERGE);
  }
  void TearDown() override { zero_state_blocks(); }
};

TEST_F(OptionCatalogue, CountsPerGroupAndDistinctKeys) {
  const std::map<std::string, int> expected{
      {"DATAIN", 1},         {"DATAIN_MODULES", 37},  {"DATAIN_MODELS", 56},     {"DATAIN_CONDITIONS", 51},
      {"DATAIN_MATERIAL", 95}, {"DATAIN_INITIAL", 11}, {"DATAIN_GEOMETRY", 7},    {"DATAIN_IO", 31},
      {"DATAIN_CONTROL", 20}, {"DATAIN_RARE", 12},     {"DATAIN_VOK", 46},        {"DATAIN_EBEAM", 34},
      {"DATAIN_HV", 9},      {"DATAIN_KIN", 32},      {"DATAIN_SPUTTER", 27},    {"DATAIN_AMBI", 9},
      {"DATAIN_CIRCUIT", 26}, {"DATAIN_MICROWAVE", 9}, {"DATAIN_PCMC", 42},      {"DATAIN_RADTRANS", 32},
      {"DATAIN_CONTROLLER", 28}, {"DATAIN_IVOK", 23},  {"DATAIN_MAXWELL", 10},   {"DATAIN_MASSRXN", 2}};
  std::map<std::string, int> counted;
  std::set<std::string> keys;
  std::vector<std::string> order;
  for (const auto& e : option_catalogue()) {
    if (order.empty() || order.back() != e.group) order.emplace_back(e.group);
    ++counted[std::string(e.group)];
    keys.emplace(e.key);
  }
  EXPECT_EQ(option_catalogue().size(), 650u);
  EXPECT_EQ(keys.size(), 643u);
  EXPECT_EQ(counted, expected);
  // Groups stand together, in reading order.
  ASSERT_EQ(order.size(), 24u);
  for (std::size_t g = 0; g < order.size(); ++g) EXPECT_EQ(order[g], option_groups()[g]);
}

TEST_F(OptionCatalogue, KeysInTwoGroupsShareOneSlot) {
  std::map<std::string, std::vector<const OptionEntry*>> by_key;
  for (const auto& e : option_catalogue()) by_key[std::string(e.key)].push_back(&e);
  std::set<std::string> twice;
  for (const auto& [k, v] : by_key) {
    if (v.size() < 2) continue;
    twice.insert(k);
    ASSERT_EQ(v.size(), 2u) << k;
    EXPECT_EQ(v[0]->slot, v[1]->slot) << k;
  }
  EXPECT_EQ(twice, (std::set<std::string>{"IRANGES", "IBFIELD", "INORMPOW", "ICIR", "IMACHINE", "CMURABC_TOP",
                                           "CMURABC_BOT"}));
}

// Every slot lies inside the block the catalogue names, and no two keys
// overlap. Every option block is a registered state block, which is what
// clears it between two runs in one process.
TEST_F(OptionCatalogue, SlotsLieInTheirBlocks) {
  std::map<std::string, StateBlockInfo> blocks;
  for (const auto& b : option_blocks()) {
    blocks.emplace(std::string(b.name), b);
    const RegisteredBlock* r = find_registered_block(b.name);
    ASSERT_NE(r, nullptr) << b.name << " is not a registered state block";
    EXPECT_EQ(r->address, b.address) << b.name;
    EXPECT_EQ(r->size, b.size) << b.name;
  }
  std::map<const char*, std::pair<const char*, std::string>> spans;  // begin -> end, key
  for (const auto& e : option_catalogue()) {
    ASSERT_TRUE(blocks.count(std::string(e.block))) << e.key;
    const auto& b = blocks.at(std::string(e.block));
    const char* first = static_cast<const char*>(e.slot);
    const char* end = first + e.element_size * static_cast<std::size_t>(e.elements());
    const char* lo = static_cast<const char*>(b.address);
    EXPECT_TRUE(first >= lo && end <= lo + b.size) << e.key << " is not inside " << e.block;
    const std::size_t expected_size = e.type == OptType::I || e.type == OptType::R ? 4 : e.type == OptType::D ? 8 : static_cast<std::size_t>(e.length);
    EXPECT_EQ(e.element_size, expected_size) << e.key;
    spans[first] = {end, std::string(e.key)};
  }
  const char* prev_end = nullptr;
  std::string prev_key;
  for (const auto& [first, v] : spans) {
    if (prev_end) {
      EXPECT_TRUE(first >= prev_end || v.second == prev_key) << v.second << " overlaps " << prev_key;
    }
    if (!prev_end || v.first > prev_end) {
      prev_end = v.first;
      prev_key = v.second;
    }
  }
}

// The listing's line of a key whose list the full build lengthens: the
// published elements, then zeros up to the compiled size; the sputtering
// lists (one element per sputter pair) repeat their one default instead.
std::string sized_line(const std::string& line, const OptionEntry& e) {
  constexpr std::string_view kRepeated[] = {"CSPUTSPEC", "CSPUTION", "CSPUTMAT", "ESPUTTER",  "SPUTSPECMOL",
                                            "YIELD",     "YIELDFAC", "YIELDQ",   "SPUTNORM",  "SPUTSPECZ",
                                            "SPUTIONZ",  "SPUTEFAC", "ISPUTTYPE", "ISPUTERG"};
  for (std::string_view k : kRepeated) {
    if (e.key != k || e.count == 1) continue;
    std::string out = line;
    out.replace(out.find(" 1 "), 3, " " + std::to_string(e.count) + " ");
    const auto at = out.rfind(" 1-1=");
    if (at != std::string::npos) out.replace(at, 5, " 1-" + std::to_string(e.count) + "=");
    return out;
  }
  struct Sized {
    std::string_view key;
    int published;
  };
  constexpr Sized kSized[] = {{"CMATSTATS", 1},   {"CPCMCSPEC", 2}, {"NPCMCMAX", 1}, {"NPCMCMIN", 1},
                              {"CUP", 1},         {"CLO", 1},       {"INOISOTOPES", 1}, {"XCENTERWAVE", 1},
                              {"CHVTRANS", 1}};
  for (const Sized& k : kSized) {
    if (e.key != k.key || e.count == k.published) continue;
    const std::string count = " " + std::to_string(k.published) + " ";
    std::string out = line;
    out.replace(out.find(count), count.size(), " " + std::to_string(e.count) + " ");
    std::string zero = "0";
    if (e.type == OptType::C) {
      zero = "'";
      for (int c = 0; c < e.length; ++c) zero += "\\0";
      zero += "'";
    }
    const std::string last = " " + std::to_string(k.published) + "-" + std::to_string(k.published) + "=";
    const auto at = out.rfind(last);
    if (at != std::string::npos && out.substr(at + last.size()) == zero) {
      out.replace(at, last.size(), " " + std::to_string(k.published) + "-" + std::to_string(e.count) + "=");
    } else {
      out += " " + std::to_string(k.published + 1) + "-" + std::to_string(e.count) + "=" + zero;
    }
    return out;
  }
  return line;
}

// The whole catalogue after setdefault, line by line, against the listing
// written from the published key lists (tests/jex/data/README.md); in the
// full build the plasma-chemistry Monte Carlo's, the radiation transport's
// and the sputtering's lists follow their sizes.
TEST_F(OptionCatalogue, EveryKeyMatchesTheListing) {
  std::ifstream in(std::string(DUVO_TEST_DATA) + "/option_catalogue.txt");
  ASSERT_TRUE(in) << "option_catalogue.txt missing";
  std::vector<std::string> expected;
  for (std::string l; std::getline(in, l);) expected.push_back(l);
  const auto cat = option_catalogue();
  ASSERT_EQ(expected.size(), cat.size());
  for (std::size_t i = 0; i < cat.size(); ++i)
    EXPECT_EQ(listing_line(cat[i]), sized_line(expected[i], cat[i])) << "line " << i + 1;
}

TEST_F(OptionCatalogue, SpecialDefaults) {
  EXPECT_EQ(workjexi4.IVOK, 1);
  EXPECT_EQ(workjexi4.ITAVEK, 1);
  EXPECT_EQ(workjexi2.IREGIONS, 1);
  EXPECT_EQ(workjexi2.ISEED, 45837);
  EXPECT_EQ(jexmain.CONVERGE, 1.0E-20f);
  EXPECT_EQ(workjexi2.ITERATIONS, 0);
  EXPECT_EQ(workjexi2.INORMPOW, 1);
  // Strings: unset ones are zero bytes, not blanks.
  for (int m = 1; m <= 16; ++m) EXPECT_TRUE(workjexc3.CMETAL(m).is_unset()) << m;
  EXPECT_TRUE(workjexc3.CWAFER(1).is_blank());
  EXPECT_TRUE(workjexc3.CEBEAM(1).is_blank());
  for (int m = 2; m <= 16; ++m) {
    EXPECT_TRUE(workjexc3.CWAFER(m).is_unset()) << m;
    EXPECT_TRUE(workjexc3.CEBEAM(m).is_unset()) << m;
  }
  EXPECT_TRUE(workjexc1.CPCMCSPEC(1).is_blank());
  EXPECT_TRUE(workjexc1.CPCMCSPEC(2).is_unset());
  EXPECT_EQ(workjexc1.CSPUTION(1).view(), "M^        ");
  for (int m = 1; m <= 16; ++m) EXPECT_EQ(workjexc3.CMAGTYPE(m).view(), "M");
  // Arrays set in part.
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(workcsd1.CPTA(i), 1.0) << i;
  for (int i = 17; i <= 32; ++i) EXPECT_EQ(workcsd1.CPTA(i), 0.0) << i;
  const float box_r[4] = {-10000.0f, 10000.0f, 10000.0f, -10000.0f};
  const float box_z[4] = {-10000.0f, -10000.0f, 10000.0f, 10000.0f};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(workjexpc.PCMCBOXR(i), box_r[i - 1]);
    EXPECT_EQ(workjexpc.PCMCBOXZ(i), box_z[i - 1]);
  }
  // Defaults formed in single precision, then widened.
  EXPECT_EQ(workjexd2.SORERR, static_cast<double>(1.0E-3f));
  EXPECT_NE(workjexd2.SORERR, 1.0E-3);
  EXPECT_EQ(workjexd2.AMBIERR, static_cast<double>(1.0E-6f));
  EXPECT_NE(workjexd2.AMBIERR, 1.0E-6);
  // One period of 13.56 MHz, as a 32-bit float.
  EXPECT_EQ(workjexr5.TAUAVE, 7.3746314E-8f);
  EXPECT_NEAR(1.0 / workjexr5.TAUAVE, 1.356E7, 1.0);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(workcsd1.FREQX(i), 1.356E7);
  EXPECT_EQ(workjexr4.FREQMW, 2.45E9f);
  EXPECT_EQ(workjexr2.TION(1), 1.0f);
  EXPECT_EQ(workconi1.ICONTROLLER_TYPE(1), 1);
  EXPECT_EQ(workconi1.ICONTROLLER_TYPE(2), 0);
  EXPECT_EQ(workiivok4.DPUMPPROB_IVOK, 0.5f);
  // Values of other modules preset with the options.
  for (const double t : workkind4.TWAVE) EXPECT_EQ(t, -1.0);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(workcsd1.VSH(i), -1.0);
  EXPECT_EQ(workjexd8.RAD_PRESET, 1000.0);
  EXPECT_EQ(workjexr5.XMULT_CROSS_AUX(1), 1.0f);
  EXPECT_EQ(workjexr5.XMULT_CROSS_AUX(2), 1.0f);
}

TEST_F(OptionCatalogue, BindingsFollowTheGroup) {
  for (const auto& g : option_groups()) {
    const auto keys = group_bindings(g);
    ASSERT_FALSE(keys.empty()) << g;
    for (const auto& k : keys) {
      const auto it = std::find_if(option_catalogue().begin(), option_catalogue().end(),
                                   [&](const OptionEntry& e) { return e.group == g && e.key == k.name; });
      ASSERT_NE(it, option_catalogue().end());
      EXPECT_EQ(k.slot, it->slot);
      EXPECT_EQ(k.count, static_cast<std::size_t>(it->elements()));
      EXPECT_EQ(k.lower, 1);
      if (it->type == OptType::C) {
        EXPECT_EQ(k.char_len, static_cast<std::size_t>(it->length));
      }
    }
  }
  const auto circuit = group_bindings("DATAIN_CIRCUIT");
  EXPECT_EQ(circuit.size(), 26u);
  EXPECT_EQ(circuit.front().name, "ICIR");
  EXPECT_EQ(circuit.front().slot, static_cast<void*>(&workcsi1.ICIR));
  EXPECT_TRUE(group_bindings("DATAIN_BOLTZCODE").empty());
}

}  // namespace
}  // namespace duvo
