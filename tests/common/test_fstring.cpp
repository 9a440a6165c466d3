/*
 * Checks fixed-length strings: zero bytes mean unset, which differs from blank, and comparison
 * ignores trailing blanks but not leading ones.
 */
#include <gtest/gtest.h>

#include "common/fstring.h"

namespace duvo {
namespace {

TEST(FString, ZeroBytesUntilSetAndDistinctFromBlank) {
  FString<8> s;
  EXPECT_TRUE(s.is_unset());
  EXPECT_FALSE(s.is_blank());
  EXPECT_FALSE(s == "");
  FString<8> b = "";
  EXPECT_TRUE(b.is_blank());
  EXPECT_TRUE(b == "");
  EXPECT_FALSE(b.is_unset());
  EXPECT_FALSE(s == b);
}

// Assignment fits the text to the length, so FString<4> keeps "ABCD" of "ABCDEFG". The bounds of
// sub count from 1 and include both ends.
TEST(FString, PadsTruncatesAndComparesLikeFortran) {
  SpeciesName ar = "AR";
  EXPECT_EQ(ar.view(), "AR        ");
  EXPECT_TRUE(ar == "AR");
  EXPECT_TRUE(ar == "AR   ");
  EXPECT_FALSE(ar == "AR^");
  EXPECT_EQ(ar.trimmed(), "AR");
  FString<4> t = "ABCDEFG";
  EXPECT_EQ(t.view(), "ABCD");
  FString<12> longer = ar;
  longer = ar;
  EXPECT_TRUE(longer == ar);
  EXPECT_EQ(SpeciesName("CF3^").sub(1, 3), "CF3");
  FString<6> lead = " X";
  EXPECT_FALSE(lead == "X");  // leading blanks count
}

}  // namespace
}  // namespace duvo
