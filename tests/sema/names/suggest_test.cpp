#include "sema/names/suggest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sema/names/edit_distance.hpp"
#include "sema/schema/block_table.hpp"

namespace ovm::sema {
namespace {

using Names = std::vector<std::string_view>;

TEST(EditDistanceTest, DistancesAndCutOffs) {
  struct Case {
    std::string_view a;
    std::string_view b;
    std::uint32_t limit;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"abc", "abc", 2, 0},
      {"flaw", "lawn", 2, 2},
      {"abcdef", "uvwxyz", 2, 3},  // the third row's least count is 3: cut off, not the full 6
      {"a", "abcd", 2, 3},         // the lengths alone rule it out
      {"aba", "baab", 1, 3},       // no row's least count exceeds 1: the full distance
      {"", "ab", 2, 2},
      {"ab", "", 2, 2},
      {"", "", 0, 0},
      {"kitten", "sitting", 3, 3},
      {"kitten", "sitting", 2, 3},
      {"\xC3\xA9t\xC3\xA9", "ete", 2, 2},  // été: two scalars differ, not four bytes
      {"\xC3\xA9", "e", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_distance(c.a, c.b, c.limit), c.expected) << c.a << " / " << c.b << " limit " << c.limit;
  }
}

TEST(EditDistanceTest, CountsScalarsNotBytes) {
  // Two-byte letters against one-byte ones: a length gap of 3 bytes but 0 scalars.
  EXPECT_EQ(edit_distance("\xC3\xA4\xC3\xB6\xC3\xBC", "aou", 2), 3u);
  EXPECT_EQ(edit_distance("\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4ou", 2), 2u);
}

// The column-at-a-time distance agrees with the row-by-row one on texts of every length up to
// past 64 scalars (where it falls back to the rows), over a small alphabet with a letter
// outside ASCII, so that near and far pairs both come up; and it keeps to the limit's contract.
TEST(EditDistanceTest, DistanceFromAWordAgreesWithTheRows) {
  const std::u32string alphabet = U"abc\u00e9";
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  auto text = [&](std::size_t length) {
    std::u32string t;
    for (std::size_t i = 0; i < length; ++i) t += alphabet[next() % alphabet.size()];
    return t;
  };
  for (int trial = 0; trial < 3000; ++trial) {
    std::u32string a = text(next() % 70);
    std::u32string b = text(trial % 2 == 0 ? a.size() + next() % 5 : next() % 70);
    std::uint32_t full = edit_distance(a, b, 1000);
    DistanceFrom from(a);
    ASSERT_EQ(from.to(b, 1000), full) << trial;
    std::uint32_t limit = next() % 6;
    std::uint32_t bounded = from.to(b, limit);
    if (full <= limit) {
      ASSERT_EQ(bounded, full) << trial;
    } else {
      ASSERT_GT(bounded, limit) << trial;
    }
  }
  EXPECT_EQ(DistanceFrom(U"kitten").to(U"sitting", 10), 3u);
  EXPECT_EQ(DistanceFrom(U"").to(U"ab", 2), 2u);
  EXPECT_EQ(DistanceFrom(U"ab").to(U"", 2), 2u);
  EXPECT_EQ(DistanceFrom(std::u32string(64, U'a')).to(std::u32string(64, U'b'), 100), 64u);
}

TEST(UnknownNameHelpTest, HelpForms) {
  struct Case {
    std::string_view word;
    Names candidates;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"RESEVOIR", Names(block_keywords.begin(), block_keywords.end()), "did you mean `RESERVOIR`?"},
      {"abc", {"abd", "abe"}, "did you mean `abd`?"},         // a tie keeps the earlier candidate
      {"abc", {"xyz", "abe", "abc"}, "did you mean `abc`?"},  // a strictly closer one replaces it
      {"abcd", {"ab"}, "did you mean `ab`?"},                 // exactly two edits
      {"abcde", {"ab"}, "known: ab"},                         // three edits
      {"zzz", {"alpha", "Beta"}, "known: Beta, alpha"},
      {"zzz", {"b", "a", "B", "ab", "a_", "A"}, "known: A, B, a, a_, ab, b"},
      {"ocean", {"Ocean", "Basin"}, "did you mean `Ocean`?"},
      {"\xC3\x89T\xC3\x89", {"\xC3\xA9t\xC3\xA9"}, "did you mean `\xC3\xA9t\xC3\xA9`?"},  // ÉTÉ and été
      {"x", {}, "nothing of that kind is declared"},
      {"", {}, "nothing of that kind is declared"},
      {"", {"ab", "abc"}, "did you mean `ab`?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unknown_name_help(c.word, c.candidates), c.expected) << c.word;
  }
}

TEST(UnknownNameHelpTest, CaseIsFoldedBeforeCounting) {
  // Distance 0 after lower-casing, though every letter differs as written.
  EXPECT_EQ(unknown_name_help("VOLUME", Names{"mass", "volume"}), "did you mean `volume`?");
  // Greek capitals fold too, and a closer candidate wins whatever its case.
  EXPECT_EQ(unknown_name_help("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", Names{"x", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"}),
            "did you mean `\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82`?");  // ΟΔΟΣ and οδος
}

TEST(UnknownNameHelpTest, UnknownHeaderListsTheTenClosestKeywords) {
  // Lower-cased, volcano is 5 edits from law and solution, 6 from seven more; database is the
  // first in byte order of those 7 edits away.
  EXPECT_EQ(unknown_name_help("Volcano", Names(block_keywords.begin(), block_keywords.end())),
            "known: LAW, SOLUTION, EXCHANGE, META, MODEL, OUTPUT, PLOT, PROCESS, SPECIES, DATABASE and 21 more");
}

TEST(KnownNamesHelpTest, ClosestFirstCutAtTenThenCounted) {
  struct Case {
    std::string_view word;
    Names candidates;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Closest first whatever the order offered; equally close ones in byte order.
      {"sqr", {"abs", "Zeta", "sqrt"}, "known: sqrt, abs, Zeta"},
      {"zzz", {"sqrt", "abs", "Zeta"}, "known: Zeta, abs, sqrt"},
      // Case is folded before counting: AbX is one edit from abc, xyz three.
      {"ABC", {"xyz", "AbX"}, "known: AbX, xyz"},
      // Ten are listed whole; an eleventh is counted, not listed.
      {"q", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"},
       "known: a0, a1, a2, a3, a4, a5, a6, a7, a8, a9"},
      {"q", {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"},
       "known: a0, a1, a2, a3, a4, a5, a6, a7, a8, a9 and 1 more"},  // a10 is one edit farther
      // The closest come from anywhere in the list, the last offered included.
      {"kappa", {"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11", "k12", "kapa", "kappa_"},
       "known: kapa, kappa_, k1, k10, k11, k12, k2, k3, k4, k5 and 4 more"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(known_names_help(c.word, c.candidates), c.expected) << c.word;
  }
}

TEST(KnownNamesHelpTest, ALongListStaysShort) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("reservoir_" + std::to_string(i));
  names.push_back("Missing4");  // one edit from the word
  std::vector<std::string_view> views(names.begin(), names.end());
  std::string help = unknown_name_help("Missing42", views);
  EXPECT_EQ(help, "did you mean `Missing4`?");
  help = known_names_help("Missing42", views);
  // Missing4 first (one edit), then reservoir_42 (eight), then those nine edits away in byte order.
  EXPECT_EQ(help,
            "known: Missing4, reservoir_42, reservoir_12, reservoir_142, reservoir_2, reservoir_22, reservoir_242, "
            "reservoir_32, reservoir_342, reservoir_4 and 4991 more");
}

}  // namespace
}  // namespace ovm::sema
