#include "front_end_pipeline.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cli/source_check.hpp"
#include "diagnostics/line_excerpt.hpp"
#include "diagnostics/terminal_text.hpp"
#include "diagnostics/utf8.hpp"
#include "syntax/format.hpp"
#include "syntax/parser.hpp"

namespace ovm::fuzz {
namespace {

// The fourth line of a rendered diagnostic shows its source line: cut to the window when
// long, so one diagnostic per byte cannot print the line once per byte, and never cut inside
// a character of a well-formed line. Escaped controls count as printed, so they do not
// widen it.
bool shows_a_fair_excerpt(std::string_view rendered, bool source_is_utf8) {
  std::size_t begin = 0;
  for (int skipped = 0; skipped < 3; ++skipped) {
    std::size_t end_of_line = rendered.find('\n', begin);
    if (end_of_line == std::string_view::npos) return false;
    begin = end_of_line + 1;
  }
  std::size_t bar = rendered.find(" | ", begin);
  std::size_t end = rendered.find('\n', begin);
  if (bar == std::string_view::npos || end == std::string_view::npos || bar > end) return false;
  std::string_view shown = rendered.substr(bar + 3, end - bar - 3);
  std::size_t longest = std::max(diagnostics::longest_whole_line, diagnostics::line_window + 2 * diagnostics::cut_mark.size());
  if (shown.size() > longest) return false;
  return !source_is_utf8 || diagnostics::is_valid_utf8(shown);
}

constexpr std::string_view file_name = "fuzz.ovm";
constexpr std::string_view stop_line_start = "fuzz.ovm: stopped after ";

}  // namespace

std::size_t printed_at_most(std::size_t input_bytes) { return 20 * input_bytes + 1000 * 1000; }

std::size_t run_front_end(std::string_view bytes) {
  std::size_t rendered = 0;
  for (sema::Profile profile : {sema::Profile::Core, sema::Profile::Extended}) {
    diagnostics::SourceMap sources;
    std::uint32_t id = sources.add(std::string(file_name), std::string(bytes));
    bool source_is_utf8 = diagnostics::is_valid_utf8(bytes);
    syntax::ParseOutput tree = syntax::parse_source(sources.file(id).text, id);
    // What check prints of the file, the count line aside: each rendering followed by an empty
    // line, then at most one line on what was left out.
    std::size_t printed = 0;
    auto print = [&](std::string_view text) {
      printed += text.size();
      if (text.starts_with(stop_line_start)) return;
      if (text.size() < 2 || text.substr(text.size() - 2) != "\n\n") std::abort();
      if (!shows_a_fair_excerpt(text.substr(0, text.size() - 1), source_is_utf8)) std::abort();
      // Whatever the source holds, the terminal gets no control but the rendering's own line
      // feeds and the tabs: the text is already as escaping would print it.
      if (diagnostics::escape_controls(text, diagnostics::LineFeeds::keep) != text) std::abort();
      ++rendered;
    };
    cli::print_diagnostics(sources, id, cli::file_diagnostics(tree, profile, true), tree, print);
    if (printed > printed_at_most(bytes.size())) std::abort();
  }
  return rendered;
}

Finding check_format_idempotent(std::string_view bytes) {
  std::string once = syntax::format_source(bytes);
  if (syntax::format_source(once) != once) return "formatting is not idempotent";
  return std::nullopt;
}

}  // namespace ovm::fuzz
