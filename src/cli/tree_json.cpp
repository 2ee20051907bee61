/*
 * Renders a parsed syntax tree as indented JSON text. tree_to_json walks the blocks and
 * block_to_json their statements. statement_to_json writes each statement's key, source column,
 * span, raw source slice and body, using body_to_json and expr_to_json below it. Every writer
 * appends to one shared output string, so the order of calls fixes the order of the document.
 * Blocks and statements take their own lines, while atoms and expressions stay on one line. Every
 * text field goes through json_string.
 */
#include "cli/tree_json.hpp"

#include <cmath>
#include <variant>

#include "diagnostics/number_text.hpp"
#include "syntax/overloaded.hpp"

namespace ovm::cli {
namespace {

using syntax::Overloaded;
using syntax::SyntaxExpr;

// The return after the switch covers a value outside the listed enumerators.
std::string_view key_kind(syntax::StatementKey::Kind kind) {
  switch (kind) {
    case syntax::StatementKey::Kind::Word: return "word";
    case syntax::StatementKey::Kind::Species: return "species";
    case syntax::StatementKey::Kind::Delta: return "delta";
  }
  return "word";
}

std::string_view atom_kind(syntax::ValueKind kind) {
  switch (kind) {
    case syntax::ValueKind::Identifier: return "ident";
    case syntax::ValueKind::Species: return "species";
    case syntax::ValueKind::Delta: return "delta";
    case syntax::ValueKind::Ratio: return "ratio";
    case syntax::ValueKind::Number: return "number";
    case syntax::ValueKind::String: return "string";
    case syntax::ValueKind::Date: return "date";
    case syntax::ValueKind::Qualified: return "qualified";
    case syntax::ValueKind::Unreadable: return "raw";
  }
  return "raw";
}

// Numbers are written from their parsed value through tree_json_number_text, not from their source
// spelling. Qualified values join their parts with dots, so the parts a, b and c give "a.b.c".
std::string value_text(const syntax::Value& value) {
  if (value.kind == syntax::ValueKind::Number) return tree_json_number_text(value.number());
  if (value.kind != syntax::ValueKind::Qualified) return std::string(value.text());
  std::string joined;
  for (std::string_view part : value.parts()) {
    if (!joined.empty()) joined += '.';
    joined += part;
  }
  return joined;
}

// A span from 4 to 9 is written "[4, 9]".
void append_span(std::string& out, diagnostics::Span span) {
  out += '[';
  out += std::to_string(span.start);
  out += ", ";
  out += std::to_string(span.end);
  out += ']';
}

void append_unit(std::string& out, const syntax::UnitExpr* unit) {
  out += ", \"unit\": ";
  out += unit ? json_string(unit->text()) : "null";
}

// n is the column of the statement's opening brace. Its fields go at n + 2, and statements nested
// in the body go at n + 4.
void body_to_json(std::string& out, const syntax::StatementBody& body, std::string_view source, std::size_t n) {
  std::visit(Overloaded{
                 [&](const syntax::ValuesBody& b) {
                   out += "{\"kind\": \"values\", \"values\": ";
                   atoms_to_json(out, b.values);
                   append_unit(out, b.unit);
                   out += '}';
                 },
                 [&](const syntax::AssignmentBody& b) {
                   out += "{\"kind\": \"assignment\", \"target\": ";
                   // A missing target is written null. The expression is dereferenced without a
                   // check, so an assignment body must hold one.
                   out += b.target ? json_string(b.target->text) : "null";
                   out += ", \"expr\": ";
                   expr_to_json(out, *b.expr);
                   append_unit(out, b.unit);
                   out += '}';
                 },
                 [&](const syntax::ListBody& b) {
                   out += "{\"kind\": \"list\", \"items\": ";
                   atoms_to_json(out, b.items);
                   out += '}';
                 },
                 [&](const syntax::ConditionBody& b) {
                   out += "{\"kind\": \"condition\", \"lhs\": ";
                   // Both sides of the comparison are dereferenced directly, so a condition body
                   // must hold a comparison with both sides.
                   expr_to_json(out, *b.comparison->lhs);
                   out += ", \"op\": ";
                   out += json_string(as_str(b.comparison->op));
                   out += ", \"rhs\": ";
                   expr_to_json(out, *b.comparison->rhs);
                   append_unit(out, b.unit);
                   out += '}';
                 },
                 [&](const syntax::NestedBody& b) {
                   // Nested statements each start on a new line, but the closing "]}" follows the
                   // last one directly, with no line of its own.
                   out += "{\"kind\": \"nested\", \"statements\": [";
                   std::string indent(n + 4, ' ');
                   bool first = true;
                   for (const syntax::Statement& inner : b.statements) {
                     if (!first) out += ',';
                     first = false;
                     out += '\n';
                     out += indent;
                     statement_to_json(out, inner, source, n + 4);
                   }
                   out += "]}";
                 },
             },
             body);
}

// Fixed indents place block fields at six columns and statements at eight, below tree_to_json's
// blocks at four.
void block_to_json(std::string& out, const syntax::Block& block, std::string_view source) {
  out += "{\n      \"keyword\": ";
  out += json_string(block.keyword());
  out += ",\n      \"name\": ";
  out += block.name() ? json_string(block.name()->text) : "null";
  out += ",\n      \"span\": ";
  append_span(out, block.span());
  out += ",\n      \"statements\": [";
  bool first = true;
  for (const syntax::Statement& statement : block.statements) {
    if (!first) out += ',';
    first = false;
    out += "\n        ";
    statement_to_json(out, statement, source, 8);
  }
  // An empty statement list closes on its own line as "[]".
  if (!block.statements.empty()) out += "\n      ";
  out += "]\n    }";
}

}  // namespace

std::string json_string(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : text) {
    // The unsigned value keeps bytes of 0x80 and up out of the < 0x20 test. As a plain char they
    // could be negative.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      // Dropping carriage returns makes a CRLF source give the same text as one with LF endings.
      case '\r': continue;
      default: break;
    }
    if (byte < 0x20) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
      continue;
    }
    out += c;
  }
  out += '"';
  return out;
}

// Both atom values and number expressions use this, so a number reads the same in either place.
std::string tree_json_number_text(double value) { return diagnostics::plain_decimal(value); }

// Atoms are written on one line, separated by ", ", each with its kind, text and span.
void atoms_to_json(std::string& out, std::span<const syntax::Value> values) {
  out += '[';
  bool first = true;
  for (const syntax::Value& value : values) {
    if (!first) out += ", ";
    first = false;
    out += "{\"kind\": \"";
    out += atom_kind(value.kind);
    out += "\", \"text\": ";
    out += json_string(value_text(value));
    out += ", \"span\": ";
    append_span(out, value.span);
    out += '}';
  }
  out += ']';
}

void expr_to_json(std::string& out, const SyntaxExpr& expr) {
  std::visit(Overloaded{
                 [&](const SyntaxExpr::Number& e) {
                   out += "{\"kind\": \"number\", \"value\": ";
                   // A value without a JSON number form is written null so the document stays JSON.
                   out += std::isfinite(e.value) ? tree_json_number_text(e.value) : "null";
                   out += '}';
                 },
                 [&](const SyntaxExpr::Literal& e) {
                   out += "{\"kind\": \"literal\", \"of\": ";
                   // A literal is written by the display name of its kind, not by any source text.
                   out += json_string(syntax::display_name(e.of->kind));
                   out += '}';
                 },
                 [&](const SyntaxExpr::Ident& e) {
                   out += "{\"kind\": \"ident\", \"name\": ";
                   out += json_string(e.name);
                   out += '}';
                 },
                 [&](const SyntaxExpr::Qualified& e) {
                   out += "{\"kind\": \"qualified\", \"path\": [";
                   for (std::size_t i = 0; i < e.path.size(); ++i) {
                     if (i > 0) out += ", ";
                     out += json_string(e.path[i].text);
                   }
                   out += "]}";
                 },
                 [&](const SyntaxExpr::Call& e) {
                   out += "{\"kind\": \"call\", \"name\": ";
                   out += json_string(e.name);
                   out += ", \"args\": [";
                   for (std::size_t i = 0; i < e.args.size(); ++i) {
                     if (i > 0) out += ", ";
                     expr_to_json(out, e.args[i]);
                   }
                   out += "]}";
                 },
                 [&](const SyntaxExpr::Unary& e) {
                   // Every unary expression is written with the op "-". This is the only unary
                   // form this writer emits.
                   out += "{\"kind\": \"unary\", \"op\": \"-\", \"operand\": ";
                   expr_to_json(out, *e.operand);
                   out += '}';
                 },
                 [&](const SyntaxExpr::Binary& e) {
                   out += "{\"kind\": \"binary\", \"op\": ";
                   out += json_string(as_str(e.op));
                   out += ", \"lhs\": ";
                   expr_to_json(out, *e.lhs);
                   out += ", \"rhs\": ";
                   expr_to_json(out, *e.rhs);
                   out += '}';
                 },
                 [&](const SyntaxExpr::Error&) { out += "{\"kind\": \"error\"}"; },
             },
             expr.kind());
}

void statement_to_json(std::string& out, const syntax::Statement& statement, std::string_view source, std::size_t n) {
  std::string inner(n + 2, ' ');
  out += "{\n";
  out += inner;
  out += "\"key\": {\"kind\": \"";
  out += key_kind(statement.key().kind);
  out += "\", \"text\": ";
  out += json_string(statement.key().text());
  out += "},\n";
  out += inner;
  out += "\"indent\": ";
  // The indent field is the key's column in the source, taken from syntax::key_column, and is
  // separate from the output indent n.
  out += std::to_string(syntax::key_column(statement, source));
  out += ",\n";
  out += inner;
  out += "\"span\": ";
  append_span(out, statement.span);
  out += ",\n";
  out += inner;
  out += "\"raw\": ";
  // Both ends are clamped to the source, and the end is kept no lower than the start, so the slice
  // never runs out of range. A span from 10 to 4 in a 20-byte source gives start 10, end 10 and an
  // empty raw text.
  std::size_t start = std::min<std::size_t>(statement.span.start, source.size());
  std::size_t end = std::min<std::size_t>(std::max(statement.span.end, statement.span.start), source.size());
  out += json_string(source.substr(start, end - start));
  out += ",\n";
  out += inner;
  out += "\"body\": ";
  // The body continues on the current line and receives n, so nested statements indent from this
  // statement's brace.
  body_to_json(out, statement.body(), source, n);
  out += '\n';
  // The closing brace goes back to column n, lining up with the brace that opened the statement.
  out.append(n, ' ');
  out += '}';
}

// The document always ends with a newline. With no blocks it is "{\n  \"blocks\": []\n}\n".
std::string tree_to_json(const std::vector<syntax::Block>& blocks, std::string_view source) {
  std::string out = "{\n  \"blocks\": [";
  bool first = true;
  for (const syntax::Block& block : blocks) {
    if (!first) out += ',';
    first = false;
    out += "\n    ";
    block_to_json(out, block, source);
  }
  if (!blocks.empty()) out += "\n  ";
  out += "]\n}\n";
  return out;
}

}  // namespace ovm::cli
