// Which body form each statement must be written in, and which line of an inline law is read.
#include "sema/read/body_form.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "resolve_support.hpp"
#include "sema/schema/block_table.hpp"

namespace ovm::sema {
namespace {

// Lowering reads a bracketed list, a comparison or indented lines from these statements only;
// a shape changed in the table without lowering learning it would fail here.
TEST(BodyFormTest, FormsOtherThanValuesAreTheOnesLoweringReads) {
  std::set<std::pair<std::string, BodyForm>> found;
  for (const BlockSpec& kind : block_table) {
    for (const PropertySpec& property : kind.properties) {
      BodyForm form = form_of(property.shape);
      if (form != BodyForm::Values) found.emplace(std::string(kind.name) + " " + std::string(property.key), form);
    }
  }
  std::set<std::pair<std::string, BodyForm>> expected = {
      {"MODEL reservoirs", BodyForm::List},  {"MODEL processes", BodyForm::List},
      {"MODEL until", BodyForm::Condition},  {"FRACTIONATION law", BodyForm::Nested},
      {"SAMPLE series", BodyForm::List},     {"IDENTIFY candidates", BodyForm::List},
  };
  EXPECT_EQ(found, expected);
}

struct PlaceCase {
  const char* name;
  std::string model;  // one block; its first statement is examined
  BodyForm written;
  bool checked;
  std::optional<BodyForm> required;
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, FormWrittenAndFormRequired) {
  const PlaceCase& c = GetParam();
  syntax::ParseOutput tree = testing::parse_model(c.model);
  ASSERT_EQ(tree.blocks.size(), 1u);
  ASSERT_FALSE(tree.blocks[0].statements.empty());
  const BlockSpec* kind = find_block_spec(tree.blocks[0].keyword());
  ASSERT_NE(kind, nullptr);
  const syntax::Statement& statement = tree.blocks[0].statements.front();
  StatementPlace place = place_of(*kind, statement);
  EXPECT_EQ(written_form(statement), c.written);
  EXPECT_EQ(place.checked, c.checked);
  EXPECT_EQ(place.form, c.required);
  EXPECT_EQ(form_is_read(place, statement), c.required == c.written);
}

using enum BodyForm;

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceTest,
    ::testing::Values(
        PlaceCase{"property_values", "RESERVOIR Sea\n    volume 1 L\n", Values, true, Values},
        PlaceCase{"property_assigned", "RESERVOIR Sea\n    volume = 1 L\n", Assignment, true, Values},
        PlaceCase{"property_listed", "OUTPUT\n    variable [time]\n", List, true, Values},
        PlaceCase{"property_nesting", "RESERVOIR Sea\n    volume\n        size 1\n", Nested, true, Values},
        PlaceCase{"property_compared", "RESERVOIR Sea\n    volume 1 > 2\n", Condition, true, Values},
        PlaceCase{"list_property", "MODEL Run\n    processes [A]\n", List, true, List},
        PlaceCase{"list_property_without_brackets", "MODEL Run\n    processes A\n", Values, true, List},
        PlaceCase{"condition_property", "MODEL Run\n    until time >= 1 d\n", Condition, true, Condition},
        PlaceCase{"inline_law", "FRACTIONATION R\n    law\n        alpha = 1\n", Nested, true, Nested},
        PlaceCase{"inline_law_left_empty", "FRACTIONATION R\n    law\n", Values, true, Nested},
        // The two-word form belongs to `law_file`, which takes values.
        PlaceCase{"law_file_label", "FRACTIONATION R\n    law file \"r.csv\"\n", Values, true, Values},
        PlaceCase{"species_line", "RESERVOIR Sea\n    Cr(VI) 1 umol/kgw\n", Values, true, Values},
        PlaceCase{"species_line_assigned", "RESERVOIR Sea\n    Cr(VI) = 1\n", Assignment, true, Values},
        PlaceCase{"delta_line_assigned", "SAMPLE S\n    delta53Cr = 1\n", Assignment, true, Values},
        PlaceCase{"species_line_where_none_is_read", "CONDITIONS\n    Cr(VI) 1 umol/kgw\n", Values, true, std::nullopt},
        PlaceCase{"local_parameter", "PROCESS P\n    parameter k = 1\n", NamedAssignment, true, NamedAssignment},
        PlaceCase{"local_parameter_without_name", "PROCESS P\n    parameter = 1\n", Assignment, true, NamedAssignment},
        PlaceCase{"parameter_where_none_is_read", "CONDITIONS\n    parameter k = 1\n", NamedAssignment, true,
                  std::nullopt},
        PlaceCase{"global_parameter", "PARAMETERS\n    k = 1\n", Assignment, true, Assignment},
        PlaceCase{"global_parameter_with_a_target", "PARAMETERS\n    k x = 1\n", NamedAssignment, true, Assignment},
        PlaceCase{"unknown_key", "RESERVOIR Sea\n    colour = 1\n", Assignment, true, std::nullopt},
        // Kinds whose statements are not checked: every form is read as written.
        PlaceCase{"law_block", "LAW L\n    alpha = 1\n", Assignment, false, std::nullopt},
        PlaceCase{"reserved_block", "PLOT\n    x [1]\n", List, false, std::nullopt}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The index of the law line read from the indented lines under a FRACTIONATION `law`, or -1.
int read_line_of(const std::string& lines) {
  // The tree views its source, which must outlive it.
  const std::string source = "FRACTIONATION R\n    law\n" + lines;
  syntax::ParseOutput tree = testing::parse_model(source);
  if (tree.blocks.empty() || tree.blocks[0].statements.empty()) return -2;
  const auto law = syntax::body_as<syntax::NestedBody>(tree.blocks[0].statements.front());
  if (!law) return -2;
  const syntax::Statement* line = read_law_line(*law);
  return line == nullptr ? -1 : static_cast<int>(line - law->statements.data());
}

TEST(ReadLawLineTest, LoweringReadsTheFirstLineWhenItAssignsATarget) {
  EXPECT_EQ(read_line_of("        alpha = 1.0 + 0.001 * T\n"), 0);
  EXPECT_EQ(read_line_of("        Epsilon = -3\n        alpha = 1\n"), 0);
  EXPECT_EQ(read_line_of("        1000ln_alpha = 2\n"), 0);
  // The first line decides: a later target is not reached.
  EXPECT_EQ(read_line_of("        beta = 1\n        alpha = 1\n"), -1);
  EXPECT_EQ(read_line_of("        epsilon -3\n"), -1);
  EXPECT_EQ(read_line_of("        alpha x = 1\n"), -1);
  EXPECT_EQ(read_line_of("        alpha [1]\n"), -1);
}

}  // namespace
}  // namespace ovm::sema
