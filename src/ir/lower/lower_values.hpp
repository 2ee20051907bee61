#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/graph/enum_words.hpp"
#include "ir/lower/lower_context.hpp"
#include "sema/read/parameter_line.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/schema/unit_registry.hpp"
#include "syntax/tree.hpp"
#include "syntax/value.hpp"

namespace ovm::ir {

// Statement keys are matched under ASCII case folding, as the semantic checks match them: a
// key the checks accept in any case is read in any case. Names, values and units stay exact.
using sema::key_is;

// A value as the graph holds its text (sema::value_text is the text as written): its own text
// for words, strings and dates; a number in the debug number form (2.0); a qualified name's
// parts joined with "."; nothing for an unreadable value.
std::optional<std::string> value_string(const syntax::Value& value);

// The text of the first value of a values body; nothing for another body or no value. It
// records nothing: for a look at a statement that something else lowers.
std::optional<std::string> first_value_string(const syntax::Statement& statement);

// The readers below record in the context's ledger what they take, and only when they give
// something: a part of the tree that lowering reads and then drops stays unread.
void mark_read(const LoweringContext& context, const syntax::Statement& statement, const syntax::Value& value);

// The text of the first value of a values body, as value_string.
std::optional<std::string> read_text(const LoweringContext& context, const syntax::Statement& statement);
// The text of the last value, the path of a two-word form (`law file "x"`), and the label
// before it.
std::optional<std::string> read_last_text(const LoweringContext& context, const syntax::Statement& statement);

// The enumerator the first value names in `names`.
template <typename Enum>
std::optional<Enum> read_enum(const LoweringContext& context, const syntax::Statement& statement,
                              std::span<const std::string_view> names) {
  const syntax::Value* first = sema::first_value(statement);
  std::optional<Enum> found = first ? enum_of_word<Enum>(sema::value_text(*first), names) : std::nullopt;
  if (found) mark_read(context, statement, *first);
  return found;
}

// Whether `names` holds the name of each enumerator `named` lists at the enumerator's place, and
// no more: the lists `read_enum` reads by place follow a graph enum only by this check.
template <typename Enum, std::size_t N>
constexpr bool names_follow(std::span<const std::string_view> names, const std::pair<Enum, std::string_view> (&named)[N]) {
  if (names.size() != N) return false;
  for (const auto& [enumerator, name] : named) {
    if (names[static_cast<std::size_t>(enumerator)] != name) return false;
  }
  return true;
}

// Fills the context's parameter definitions from the statements that make them, in file
// order, before any pass lowers.
void gather_parameter_definitions(LoweringContext& context, std::span<const sema::ParameterLine> lines);

// The definition of the parameter `name` the owner sees: its own, else the model-wide one; null
// for a name no parameter has.
const syntax::AssignmentBody* parameter_definition(const LoweringContext& context, const std::optional<std::string>& owner,
                                                   std::string_view name);

// A number written as the name of a parameter the owner can see (its own, else a model-wide
// one) set to a constant or a negated one, whatever pass lowers the statement. When a unit was
// written after that value, `dimension` is what it measures and the value is in that
// dimension's base unit already.
struct NamedNumber {
  double value = 0;
  std::optional<std::string_view> dimension;
  const syntax::AssignmentBody* definition = nullptr;  // where sema::named_unit finds its unit
};
std::optional<NamedNumber> named_number(const LoweringContext& context, const syntax::Value& value,
                                        const std::optional<std::string>& owner);

// A number as written, or the value of the constant parameter the value names; nothing for a
// written number the lowered model cannot hold (sema::unheld).
std::optional<double> number_or_name(const LoweringContext& context, const syntax::Value& value,
                                     const std::optional<std::string>& owner);

// The statement's number: its first value when that names a constant parameter, else its
// first value of kind number. A number the lowered model cannot hold (sema::unheld), or one
// `keep` refuses when it is given, gives nothing and leaves the statement unread.
std::optional<double> main_number(const LoweringContext& context, const syntax::Statement& statement,
                                  const std::optional<std::string>& owner, bool (*keep)(double) = nullptr);

// The statement's number in the base unit of `dimension`: the unit written, else a leading
// identifier, else the UNITS default, else the dimension's only unit. A leading name of a
// constant parameter stands for its number, converted the same way; when the parameter was
// written with a unit of its own its value is taken as it is, and a second unit gives nothing.
std::optional<double> quantity_to_base(const LoweringContext& context, const syntax::Statement& statement,
                                       std::string_view dimension, const std::optional<std::string>& owner = std::nullopt);

// The value of a constant or of a negation of one (-5 is the constant 5 negated); nothing for
// any other expression.
std::optional<double> lowered_constant(const Expr& expr);

// The operator that scales an expression into the base unit by `sema::scaling_of`; none for a
// unit that does not scale.
std::optional<BinaryOp> scaling_operator(const sema::UnitScaling& scaling);

// An expression lowered from a statement, converted with the unit written after it when the
// registry knows that unit: a constant (or negated constant) folds into its base value, any
// other expression is scaled and shifted when the run computes it.
Expr with_written_unit(const LoweringContext& context, Expr expr, const syntax::UnitExpr* unit);

// The value of the parameter the statement's first value names, as a node of the graph in the
// base unit of `dimension`, read as sema::named_unit says: a parameter with a unit of its own
// as it is; a unitless one converted by the unit written after the name, else (a constant) by
// the unit a bare number there takes; an expression as it is, in base units.
std::optional<Expr> named_quantity(const LoweringContext& context, const syntax::Statement& statement,
                                   std::string_view dimension, const std::string& owner);

// Value texts of a list, dropping values without text or, for the id lists, without a match;
// numbers, dropping those the lowered model cannot hold.
std::vector<std::string> collect_value_texts(const LoweringContext& context, std::span<const syntax::Value> values);
std::vector<ReservoirId> collect_reservoir_ids(const LoweringContext& context, std::span<const syntax::Value> values);
std::vector<ProcessId> collect_process_ids(const LoweringContext& context, std::span<const syntax::Value> values);
std::vector<double> collect_numbers(const LoweringContext& context, std::span<const syntax::Value> values);

}  // namespace ovm::ir
