/*
 * Checks the built-in schema tables: the three inline law targets with their dimensions, and the
 * name array that must list them in the same order. It also checks the single named constant R,
 * its unit and its value, and that built-in names match only in their exact case.
 */
#include "sema/schema/builtins.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace ovm::sema {
namespace {

TEST(InlineLawTargetsTest, ThreeTargetsInOrder) {
  ASSERT_EQ(inline_law_targets.size(), 3u);
  EXPECT_EQ(inline_law_targets[0].name, "alpha");
  EXPECT_EQ(inline_law_targets[0].dimension, "dimensionless");
  EXPECT_EQ(inline_law_targets[1].name, "epsilon");
  EXPECT_EQ(inline_law_targets[1].dimension, "delta");
  EXPECT_EQ(inline_law_targets[2].name, "1000ln_alpha");
  EXPECT_EQ(inline_law_targets[2].dimension, "delta");
  // The parallel name array must hold the same names in the same order as the target records
  // above.
  EXPECT_EQ(inline_law_target_names, (std::array<std::string_view, 3>{"alpha", "epsilon", "1000ln_alpha"}));
}

TEST(NamedConstantsTest, TheGasConstant) {
  ASSERT_EQ(named_constants.size(), 1u);
  // Lookup returns a pointer to the table's own record, checked against the address of its only
  // entry.
  const NamedConstant* r = find_named_constant("R");
  ASSERT_EQ(r, &named_constants[0]);
  EXPECT_EQ(r->unit, "J/mol/K");
  // Exact floating-point equality, so the record must hold this literal value.
  EXPECT_EQ(r->value, 8.314462618);
  EXPECT_EQ(find_named_constant("r"), nullptr);
  // T counts as a built-in name but is not a named constant, so the two lookups answer different
  // questions.
  EXPECT_EQ(find_named_constant("T"), nullptr);  // built in, but no constant
  EXPECT_EQ(find_named_constant(""), nullptr);
}

TEST(BuiltinNamesTest, CaseMatters) {
  for (std::string_view name : {"time", "R", "T"}) EXPECT_TRUE(is_builtin_name(name)) << name;
  // A trailing space, a change of case or an empty name each fail, so the check neither trims nor
  // folds.
  for (std::string_view name : {"t", "r", "Time", "TIME", "time ", "", "pi"}) {
    EXPECT_FALSE(is_builtin_name(name)) << "'" << name << "'";
  }
}

}  // namespace
}  // namespace ovm::sema
