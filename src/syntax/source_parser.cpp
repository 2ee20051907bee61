#include <algorithm>
#include <optional>
#include <utility>

#include "syntax/parser.hpp"

namespace ovm::syntax {
namespace {

using diagnostics::DiagnosticCode;
using diagnostics::Span;

// A header line at column 0 that starts with an identifier, and the statements under it.
Block parse_block(ParserState& state) {
  const Token& keyword = current(state);
  std::string_view keyword_text = token_text(state, keyword);
  Span keyword_span = keyword.span();
  advance(state);
  std::optional<Name> name;
  if (at(state, TokenKind::Identifier) || at(state, TokenKind::Species)) {
    name = Name{token_text(state, current(state)), current(state).span()};
    advance(state);
  }
  if (!at_line_end(state)) {
    report(state, DiagnosticCode::OV001, current(state).span(), "a block header carries at most one identifier");
  }
  skip_line(state);
  for (;;) {
    skip_blank_lines(state);
    // After a line end every token is the first of its line: column 0 starts the next block.
    const Token& token = current(state);
    if (token.kind == TokenKind::EndOfFile || token.column == 0 || too_many_errors(state)) break;
    parse_statement(state);
  }
  return Block(keyword_text, name, state.arena.take(statement_list(state)), keyword_span);
}

// Blocks of hand-written and generated models alike take far more bytes than this each. Room
// for the text's size over it is reserved up front, so the list of a large model is neither
// copied as it grows nor counted in a pass over the whole text first; room never used is never
// touched. A text of still smaller blocks reads the same, its list growing as it must. The room
// is capped at a million blocks (56 MiB), so a very large text asks no more at once than a large
// model needs.
constexpr std::size_t bytes_per_block = 32;
constexpr std::size_t max_reserved_blocks = std::size_t{1} << 20;

// A parse that stopped before the line starting at `line_start`: the lexer's diagnostics of that
// line and after go with the lines, which are counted.
void stop_before(ParseOutput& output, std::string_view text, std::size_t line_start) {
  std::erase_if(output.diagnostics, [&](const diagnostics::Diagnostic& d) { return d.span.start >= line_start; });
  std::string_view rest = text.substr(line_start);
  output.lines_not_read = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n'));
  if (!rest.empty() && rest.back() != '\n') ++output.lines_not_read;
}

}  // namespace

ParseOutput parse_source(std::string_view text, std::uint32_t file) {
  ParserState state = make_parser_state(text, file);
  std::vector<Block> blocks;
  blocks.reserve(std::min(text.size() / bytes_per_block, max_reserved_blocks));
  std::optional<std::size_t> stopped_at;
  for (;;) {
    skip_blank_lines(state);
    const Token& token = current(state);
    if (token.kind == TokenKind::EndOfFile) break;
    if (too_many_errors(state)) {
      stopped_at = token.span().start;
      break;
    }
    if (!token.first_on_line || token.column != 0) {
      report(state, DiagnosticCode::OV004, token.span(), "statement appears before any block header");
      skip_line(state);
      continue;
    }
    if (token.kind != TokenKind::Identifier) {
      report(state, DiagnosticCode::OV003, token.span(), with_kind("{} cannot open a block", token));
      skip_line(state);
      continue;
    }
    blocks.push_back(parse_block(state));
  }
  ParseOutput output{std::move(blocks), take_diagnostics(state), std::move(state.arena)};
  std::size_t line_start = text.size();
  if (stopped_at) {
    std::size_t line_end = text.rfind('\n', *stopped_at);
    line_start = line_end == std::string_view::npos ? 0 : line_end + 1;
    stop_before(output, text, line_start);
  }
  output.errors_not_kept = state.errors_not_kept + errors_not_kept_before(state.lexer, line_start);
  return output;
}

}  // namespace ovm::syntax
