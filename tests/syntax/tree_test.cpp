/*
 * Checks the text the syntax tree gives for debugging and display: StatementKey::debug_text,
 * display_name for value and token kinds, and as_str for binary and comparison operators, each
 * compared against a fixed table in enum order. The last test parses one reservoir block with
 * parse_source and checks that the per-statement readers (body_index, values, values_body,
 * body_as) agree with the StatementBody variant that body() builds.
 */
#include "syntax/tree.hpp"

#include <gtest/gtest.h>

#include "syntax/parser.hpp"
#include "syntax/token.hpp"

namespace ovm::syntax {
namespace {

using Kind = StatementKey::Kind;

// Plain text and multi-byte UTF-8, such as the micro sign in the last case, pass through
// unchanged; only the variant name and the surrounding quotes are added.
TEST(StatementKeyTest, DebugTextNamesTheVariantAndQuotesTheText) {
  EXPECT_EQ((StatementKey{Kind::Word, "volume"}.debug_text()), "Word(\"volume\")");
  EXPECT_EQ((StatementKey{Kind::Word, "18O"}.debug_text()), "Word(\"18O\")");
  EXPECT_EQ((StatementKey{Kind::Species, "Cr(VI)"}.debug_text()), "Species(\"Cr(VI)\")");
  EXPECT_EQ((StatementKey{Kind::Delta, "delta53Cr"}.debug_text()), "Delta(\"delta53Cr\")");
  EXPECT_EQ((StatementKey{Kind::Word, "\xC2\xB5g"}.debug_text()), "Word(\"\xC2\xB5g\")");
}

TEST(StatementKeyTest, DebugTextEscapesQuotesBackslashesAndControls) {
  EXPECT_EQ((StatementKey{Kind::Word, "a\"b\\c"}.debug_text()), "Word(\"a\\\"b\\\\c\")");
  EXPECT_EQ((StatementKey{Kind::Word, "\t\n\r"}.debug_text()), "Word(\"\\t\\n\\r\")");
  EXPECT_EQ((StatementKey{Kind::Word, "\x1b\x7f"}.debug_text()), "Word(\"\\u{1b}\\u{7f}\")");
  EXPECT_EQ((StatementKey{Kind::Word, std::string(1, '\0')}.debug_text()), "Word(\"\\0\")");
}

TEST(DisplayTextTest, ValueKindsAndOperators) {
  const std::vector<std::string_view> kinds = {"identifier", "chemical species", "delta symbol", "isotope ratio",
                                               "number",     "string",           "date",         "qualified name",
                                               "unreadable value"};
  // Each table relies on the enum counting up from zero in exactly this order, so reordering an
  // enumerator makes the cast by index fail.
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(display_name(static_cast<ValueKind>(i)), kinds[i]);

  const std::vector<std::string_view> binary = {"+", "-", "*", "/", "^"};
  for (std::size_t i = 0; i < binary.size(); ++i) EXPECT_EQ(as_str(static_cast<SyntaxBinaryOp>(i)), binary[i]);

  const std::vector<std::string_view> compare = {"<", "<=", ">", ">=", "==", "!="};
  for (std::size_t i = 0; i < compare.size(); ++i) EXPECT_EQ(as_str(static_cast<CompareOp>(i)), compare[i]);
}

TEST(DisplayTextTest, TokenKinds) {
  const std::vector<std::string_view> names = {
      "identifier", "chemical species", "number", "string", "isotope ratio", "delta symbol", "date",
      "`=`",        "`+`",              "`-`",    "`*`",    "`/`",           "`^`",          "`<`",
      "`<=`",       "`>`",              "`>=`",   "`==`",   "`!=`",          "`(`",          "`)`",
      "`[`",        "`]`",              "`,`",    "`.`",    "comment",       "end of line",  "end of file",
      "unrecognised input"};
  // Matching the table length to token_kind_count catches a new token kind that has no display
  // name, and the streamed index names the kind that fails.
  ASSERT_EQ(names.size(), token_kind_count);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(display_name(static_cast<TokenKind>(i)), names[i]) << i;
}

// The readers that spare building a statement's body tell what the body itself holds, for a
// line of every form a statement is stored in.
TEST(StatementBodyReadersTest, AgreeWithTheBodyForEveryForm) {
  ParseOutput tree = parse_source(
      "RESERVOIR R\n"
      "    Cr(VI) 20\n"             // one value
      "    volume\n"                // no value
      "    ratio a b c\n"           // several values
      "    volume 1000 L\n"         // values and a unit
      "    k = 2 * 3\n"             // an assignment
      "    processes [A, B]\n"      // a list
      "    until time >= 5 d\n"     // a condition
      "    law\n"
      "        alpha = 1\n",        // nested lines
      0);
  ASSERT_EQ(tree.blocks.size(), 1U);
  const std::span<const Statement> statements = tree.blocks[0].statements;
  ASSERT_EQ(statements.size(), 8U);
  // Expected variant index for each statement: the first four lines all store a ValuesBody at
  // index 0, while the assignment, list, condition and nested lines take indices 1 to 4.
  const std::size_t indices[] = {0, 0, 0, 0, 1, 2, 3, 4};
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    const StatementBody body = statement.body();
    EXPECT_EQ(statement.body_index(), indices[i]) << i;
    EXPECT_EQ(statement.body_index(), body.index()) << i;
    const ValuesBody* values = std::get_if<ValuesBody>(&body);
    ASSERT_EQ(statement.values_body().has_value(), values != nullptr) << i;
    ASSERT_EQ(body_as<ValuesBody>(statement).has_value(), values != nullptr) << i;
    if (values == nullptr) {
      EXPECT_TRUE(statement.values().empty()) << i;
      continue;
    }
    // Equal data pointers, not just equal contents, show that values() views the same storage that
    // the body's values hold.
    EXPECT_EQ(statement.values().data(), values->values.data()) << i;
    EXPECT_EQ(statement.values().size(), values->values.size()) << i;
    EXPECT_EQ(statement.values_body()->unit, values->unit) << i;
  }
  EXPECT_EQ(statements[0].values().size(), 1U);
  EXPECT_TRUE(statements[1].values().empty());
  EXPECT_EQ(statements[2].values().size(), 3U);
  // The fourth line, "volume 1000 L", must carry a unit, shown by a non-null unit pointer.
  EXPECT_NE(statements[3].values_body()->unit, nullptr);
}

}  // namespace
}  // namespace ovm::syntax
