/*
 * Turns one diagnostic into the text a user reads: a header of severity, code and title, the
 * position as name:line:column, the source line framed by a gutter with carets under the span and
 * the label after them, then notes and help. The gutter's width follows the line number's digits,
 * so the number and the bars line up.
 */
#include "diagnostics/render.hpp"

#include <algorithm>
#include <cstdint>

#include "diagnostics/line_excerpt.hpp"
#include "diagnostics/terminal_text.hpp"

namespace ovm::diagnostics {
namespace {

std::size_t decimal_digits(std::uint32_t n) {
  std::size_t digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

void append_position(std::string& out, const SourceFile& file, std::uint32_t offset) {
  LineColumn at = file.line_column(offset);
  out += escape_controls(file.name);
  out += ':';
  out += std::to_string(at.line);
  out += ':';
  out += std::to_string(at.column);
}

}  // namespace

std::string render_diagnostic(const SourceMap& sources, const Diagnostic& diagnostic) {
  const SourceFile& file = sources.file(diagnostic.span.file);
  LineColumn at = file.line_column(diagnostic.span.start);
  std::string_view line = file.line_text(at.line);

  std::size_t width = std::max<std::size_t>(2, decimal_digits(at.line));
  std::string gutter(width, ' ');

  std::string out;
  out += as_str(diagnostic.code.severity());
  out += '[';
  out += diagnostic.code.as_str();
  out += "]: ";
  out += diagnostic.code.title();
  out += "\n  --> ";
  append_position(out, file, diagnostic.span.start);
  out += '\n';

  out += gutter + " |\n";

  // An empty or reversed span becomes length 0, and excerpt_line still draws one caret for it.
  std::size_t length = diagnostic.span.end > diagnostic.span.start ? diagnostic.span.end - diagnostic.span.start : 0;
  // The column is one-based here, while excerpt_line takes the offset from the line start.
  LineExcerpt excerpt = excerpt_line(line, at.column - 1, length);

  std::string number = std::to_string(at.line);
  out.append(width - number.size(), ' ');
  out += number;
  out += " | ";
  out += excerpt.text;
  out += '\n';

  out += gutter + " | ";
  out.append(excerpt.caret_indent, ' ');
  out.append(excerpt.carets, '^');
  if (diagnostic.label) {
    out += ' ';
    out += escape_controls(*diagnostic.label);
  }
  out += '\n';

  // Each note prints only its message and position, with no excerpt of its own.
  for (const Note& note : diagnostic.notes) {
    out += gutter + " = note: ";
    if (note.message) out += escape_controls(*note.message);
    out += " (";
    append_position(out, sources.file(note.span.file), note.span.start);
    out += ")\n";
  }

  if (diagnostic.help) {
    out += gutter + " |\n";
    out += gutter + " = help: ";
    out += escape_controls(*diagnostic.help);
    out += '\n';
  }
  return out;
}

}  // namespace ovm::diagnostics
