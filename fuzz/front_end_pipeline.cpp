#include "front_end_pipeline.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "diagnostics/line_excerpt.hpp"
#include "diagnostics/render.hpp"
#include "diagnostics/terminal_text.hpp"
#include "diagnostics/utf8.hpp"
#include "ir/lower/reserved_blocks.hpp"
#include "sema/analysis/analysis.hpp"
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

}  // namespace

std::size_t run_front_end(std::string_view bytes) {
  std::size_t rendered = 0;
  for (sema::Profile profile : {sema::Profile::Core, sema::Profile::Extended}) {
    diagnostics::SourceMap sources;
    std::uint32_t id = sources.add("fuzz.ovm", std::string(bytes));
    bool source_is_utf8 = diagnostics::is_valid_utf8(bytes);
    syntax::ParseOutput tree = syntax::parse_source(sources.file(id).text, id);
    diagnostics::Diagnostics list = tree.diagnostics;
    if (!diagnostics::has_errors(list)) {
      sema::Analysis analysis = sema::analyze(tree, profile);
      diagnostics::append_diagnostics(list, std::move(analysis.diagnostics));
      diagnostics::append_diagnostics(list, ir::reserved_block_notes(tree.blocks, profile));
    }
    for (const diagnostics::Diagnostic& d : diagnostics::sort_and_dedup(std::move(list))) {
      std::string text = diagnostics::render_diagnostic(sources, d);
      if (text.empty() || text.back() != '\n') std::abort();
      if (!shows_a_fair_excerpt(text, source_is_utf8)) std::abort();
      // Whatever the source holds, the terminal gets no control but the rendering's own line
      // feeds and the tabs: the text is already as escaping would print it.
      if (diagnostics::escape_controls(text, diagnostics::LineFeeds::keep) != text) std::abort();
      ++rendered;
    }
  }
  return rendered;
}

Finding check_format_idempotent(std::string_view bytes) {
  std::string once = syntax::format_source(bytes);
  if (syntax::format_source(once) != once) return "formatting is not idempotent";
  return std::nullopt;
}

}  // namespace ovm::fuzz
