// The settings blocks: unit defaults, descriptive data, databases, conditions, standards and
// backends.
#include <array>
#include <variant>
#include <vector>

#include "ir/lower/lower_blocks.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/read/statement_text.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/read/unit_defaults.hpp"
#include "sema/schema/block_table.hpp"
#include "syntax/lexer.hpp"

namespace ovm::ir {

// Fails the build unless the backend mode names the schema lists line up with the BackendMode
// values as paired here, so read_enum in lower_phreeqc turns a written `oneshot` or `series` into
// the matching enumerator.
static_assert(names_follow<BackendMode>(sema::property_lists::backend_modes,
                                        {{BackendMode::Oneshot, "oneshot"}, {BackendMode::Series, "series"}}));

// Each statement that sema::take_units_statement accepts changes context.unit_defaults and is
// marked whole as read; any other statement stays unread. Later readers such as unit_name_for and
// sema::pool_unit consult those defaults, so only quantities read after this call see them.
void lower_units(LoweringContext& context, const syntax::Block& block, const sema::BlockSpec& kind) {
  for (const syntax::Statement& statement : block.statements) {
    if (sema::take_units_statement(context.unit_defaults, kind, statement)) context.read.mark_whole(statement);
  }
}

namespace {

// The statement's text up to its last token before a comment: `#` starts one wherever a token
// may start, also in the middle of a title line.
std::string_view text_before_comment(std::string_view line) {
  syntax::LineLexer lexer = syntax::start_lexing(line, 0);
  std::vector<syntax::Token> tokens;
  syntax::lex_line(lexer, tokens, true);
  // Stays 0 when the first token is already a comment, so a line like `# draft` gives an empty
  // title and lower_title sets nothing.
  std::size_t end = 0;
  for (const syntax::Token& token : tokens) {
    if (token.kind == syntax::TokenKind::Comment || token.kind == syntax::TokenKind::EndOfLine ||
        token.kind == syntax::TokenKind::EndOfFile) {
      break;
    }
    // Only the end of the last real token counts, so the space before a comment is dropped: `My
    // model  # draft` ends after `My model`.
    end = token.end;
  }
  return line.substr(0, end);
}

}  // namespace

// Only the block's first statement is the title; its raw source text is used rather than any value
// the parser made of it.
void lower_title(LoweringContext& context, const syntax::Block& block) {
  if (block.statements.empty()) return;
  const diagnostics::Span& span = block.statements.front().span;
  // A span that runs backwards or past the source would make substr misbehave, so such a title is
  // skipped.
  if (span.start > span.end || span.end > context.source.size()) return;
  std::string_view line = context.source.substr(span.start, span.end - span.start);
  std::string_view title = sema::trim_white_space(text_before_comment(line));
  // A line that is only white space or a comment leaves meta.title unset instead of setting it to
  // an empty string.
  if (title.empty()) return;
  // The title is the line as written, whatever it parsed as.
  if (set_once(context, context.graph.meta.title, std::optional<std::string>(title), span, "the title")) {
    // Marked only when set_once takes the value; a second title is reported and stays unread.
    context.read.mark_whole(block.statements.front());
  }
}

namespace {

// Pairs a key with a pointer to the Meta field it fills, so one loop in lower_meta serves every
// descriptive key.
struct MetaField {
  sema::Key key;
  std::optional<std::string> Meta::*field;
};

// Keys missing from this table are never read by lower_meta and stay unread.
constexpr auto meta_fields = std::to_array<MetaField>({
    {sema::Key::Author, &Meta::author},
    {sema::Key::Date, &Meta::date},
    {sema::Key::Version, &Meta::version},
    {sema::Key::Language, &Meta::language},
    {sema::Key::Description, &Meta::description},
    {sema::Key::License, &Meta::license},
    {sema::Key::Reference, &Meta::reference},
});

// A value as written: a number keeps its digits (`version 1.10` stays 1.10), other kinds give
// their text as every statement does.
std::optional<std::string> meta_text(const LoweringContext& context, const syntax::Statement& statement) {
  const syntax::Value* first = sema::first_value(statement);
  // Only a number needs the source slice; value_string would print the parsed double instead of
  // the digits as written.
  if (first == nullptr || first->kind != syntax::ValueKind::Number) return read_text(context, statement);
  const diagnostics::Span& span = first->span;
  // A number whose span does not fit the source falls back to the general reading rather than
  // slicing out of range.
  if (span.start > span.end || span.end > context.source.size()) return read_text(context, statement);
  mark_read(context, statement, *first);
  return std::string(context.source.substr(span.start, span.end - span.start));
}

}  // namespace

// Every statement is tested against every entry; set_once reports a key written twice in the
// block, naming the key's text in the message.
void lower_meta(LoweringContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    for (const MetaField& entry : meta_fields) {
      if (!key_is(statement, entry.key)) continue;
      set_once(context, context.graph.meta.*entry.field, meta_text(context, statement), statement.span, "the `{}` of META",
               statement.key().text());
    }
  }
}

// Each statement adds one database path from its first value, in order; nothing removes repeats,
// and a statement with no readable first value adds none.
void lower_database(LoweringContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    std::optional<std::string> path = read_text(context, statement);
    if (path) context.graph.provenance.databases.push_back(DatabaseRef{std::move(*path), std::nullopt, std::nullopt});
  }
}

// Each known key sets one condition once; other keys are skipped and stay unread. Quantities go
// through quantity_to_base, so a written or default unit is converted to the dimension's base unit
// before storing.
void lower_conditions(LoweringContext& context, const syntax::Block& block) {
  Conditions& conditions = context.graph.conditions;
  for (const syntax::Statement& statement : block.statements) {
    const diagnostics::Span& at = statement.span;
    if (key_is(statement, sema::Key::Temperature)) {
      set_once(context, conditions.temperature_k, quantity_to_base(context, statement, "temperature"), at,
               "the temperature of the conditions");
    } else if (key_is(statement, sema::Key::Pressure)) {
      set_once(context, conditions.pressure_bar, quantity_to_base(context, statement, "pressure"), at,
               "the pressure of the conditions");
    } else if (key_is(statement, sema::Key::PH)) {
      // pH has no unit, so main_number reads it as a plain number.
      set_once(context, conditions.ph, main_number(context, statement, std::nullopt), at, "the pH of the conditions");
    } else if (key_is(statement, sema::Key::Eh)) {
      set_once(context, conditions.eh_mv, quantity_to_base(context, statement, "potential"), at,
               "the Eh of the conditions");
    } else if (key_is(statement, sema::Key::IonicStrength)) {
      set_once(context, conditions.ionic_strength, quantity_to_base(context, statement, "molality"), at,
               "the ionic strength of the conditions");
    }
  }
}

void lower_standard(LoweringContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
    // A standard needs a name and a ratio; a shorter line is skipped and stays unread.
    if (!body || body->values.size() < 2) continue;
    std::optional<std::string> name = value_string(body->values[0]);
    if (!name) continue;
    std::optional<double> ratio = number_or_name(context, body->values[1], std::nullopt);
    if (!ratio) continue;
    // number_or_name has already marked the ratio; the name and the statement are marked only once
    // both parts are known.
    mark_read(context, statement, body->values[0]);
    std::optional<std::size_t> word = sema::modifier_position(body->values, "uncertainty");
    std::optional<double> uncertainty;
    // The uncertainty is the value right after the word: in `VSMOW 0.0020052 uncertainty
    // 0.00000045` the word sits at 2, so values[3] is read; a trailing word with nothing after it
    // leaves the uncertainty empty.
    if (word && *word + 1 < body->values.size()) {
      uncertainty = number_or_name(context, body->values[*word + 1], std::nullopt);
      // The word is marked only when the number after it reads, so a bad uncertainty leaves both
      // unread.
      if (uncertainty) context.read.mark(body->values[*word]);
    }
    // Every isotope system that names the standard reads it: a second of the name would
    // replace the first for all of them.
    if (!context.standards_by_name.try_emplace(*name, Standard{*name, *ratio, uncertainty}).second) {
      report_set_twice(context, statement.span, "the standard `{}`", *name);
    }
  }
}

namespace {

// One export: the column, then the target the last value names, as a parameter a run fills.
void lower_backend_export(LoweringContext& context, const syntax::Statement& statement, Backend& backend) {
  const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
  if (!body || body->values.empty()) return;
  std::optional<std::string> column = value_string(body->values.front());
  if (!column) return;
  // Whatever stands between the column and the last value is not checked here; only a final
  // identifier makes an export.
  const syntax::Value& target = body->values.back();
  if (target.kind != syntax::ValueKind::Identifier) return;
  // The column, the `to` word and the target: the whole line.
  context.read.mark_whole(statement);
  // A fresh parameter is added under the target's name, and the export keeps its id so a run can
  // fill it from the column.
  ParameterId id = add_parameter(context, std::nullopt, std::string(sema::value_text(target)), std::nullopt);
  backend.exports.push_back(BackendExport{std::move(*column), id});
}

}  // namespace

// An unnamed block is dropped, since each message and the backend itself are keyed by its name.
void lower_phreeqc(LoweringContext& context, const syntax::Block& block) {
  if (!block.name()) return;
  Backend backend;
  backend.name = std::string(block.name()->text);
  std::optional<std::string> input;
  std::optional<BackendMode> mode;
  for (const syntax::Statement& statement : block.statements) {
    const diagnostics::Span& at = statement.span;
    // `input file <path>` is the two-word form; the one-word key passes the checks as well and
    // must not lose the backend.
    if (key_is(statement, sema::Key::Input) || key_is(statement, sema::Key::InputFile)) {
      // read_last_text takes the last value, so `input <path>` and `input file <path>` both give
      // the path.
      set_once(context, input, read_last_text(context, statement), at, "the input of backend `{}`", backend.name);
    } else if (key_is(statement, sema::Key::Database)) {
      set_once(context, backend.database, read_text(context, statement), at, "the database of backend `{}`",
               backend.name);
    } else if (key_is(statement, sema::Key::Mode)) {
      set_once(context, mode, read_enum<BackendMode>(context, statement, sema::property_lists::backend_modes), at,
               "the mode of backend `{}`", backend.name);
    } else if (key_is(statement, sema::Key::Export)) {
      lower_backend_export(context, statement, backend);
    }
  }
  // A backend without an input is not added, whatever else the block held.
  if (!input) return;
  backend.input_path = std::move(*input);
  // With no `mode` line the backend runs as Oneshot.
  backend.mode = mode.value_or(BackendMode::Oneshot);
  context.graph.backends.push_back(std::move(backend));
}

}  // namespace ovm::ir
