/*
 * Turns one source file into printed diagnostics. parse_first_file reads the first positional into
 * a ParsedSource, and file_diagnostics gathers, sorts and dedups its diagnostics.
 * print_diagnostics then renders them through the caller's print function, up to a cap of errors
 * per file. The parse tree views text owned by the ParsedSource's SourceMap, so the text is stored
 * in the map before it is parsed.
 */
#include "cli/source_check.hpp"

#include <variant>

#include "diagnostics/render.hpp"
#include "diagnostics/terminal_text.hpp"
#include "diagnostics/utf8.hpp"
#include "files/text_file.hpp"
#include "ir/lower/reserved_blocks.hpp"
#include "sema/analysis/analysis.hpp"
#include "syntax/parser.hpp"

namespace ovm::cli {

diagnostics::Diagnostics file_diagnostics(const syntax::ParseOutput& tree, sema::Profile profile,
                                          bool with_reserved_notes) {
  diagnostics::Diagnostics list = tree.diagnostics;
  // Semantic checks run only on a parse without errors, so sema::analyze never sees a broken tree.
  if (!diagnostics::has_errors(list)) {
    sema::Analysis analysis = sema::analyze(tree, profile);
    diagnostics::append_diagnostics(list, std::move(analysis.diagnostics));
    if (with_reserved_notes) diagnostics::append_diagnostics(list, ir::reserved_block_notes(tree.blocks, profile));
  }
  return diagnostics::sort_and_dedup(std::move(list));
}

namespace {

std::string counted(std::size_t count, std::string_view what) { return std::to_string(count) + " " + std::string(what); }

}  // namespace

DiagnosticCounts print_diagnostics(const diagnostics::SourceMap& sources, std::uint32_t file,
                                   const diagnostics::Diagnostics& sorted, const syntax::ParseOutput& tree,
                                   const std::function<void(std::string_view)>& print) {
  DiagnosticCounts counts;
  std::size_t errors_shown = 0;
  // The parse's dropped errors never reach the list, so they start out counted as left out.
  DiagnosticCounts left_out{tree.errors_not_kept, 0};
  for (const diagnostics::Diagnostic& d : sorted) {
    bool error = d.is_error();
    ++(error ? counts.errors : counts.warnings);
    // Once the cap is reached, every later diagnostic, warnings included, is counted instead of
    // printed. Warnings before the cap print without advancing it. With a cap of 200 and 205
    // errors, 200 print and 5 count as more errors.
    if (errors_shown == diagnostics::errors_shown_per_file) {
      ++(error ? left_out.errors : left_out.warnings);
      continue;
    }
    print(diagnostics::render_diagnostic(sources, d) + "\n");
    if (error) ++errors_shown;
  }
  // The totals add the errors the parse dropped, which the loop never saw.
  counts.errors += tree.errors_not_kept;
  // No summary line is printed when nothing was left out and the parse read every line.
  if (left_out.errors == 0 && left_out.warnings == 0 && tree.lines_not_read == 0) return counts;
  std::string line =
      sources.file(file).name + ": stopped after " + counted(diagnostics::errors_shown_per_file, "errors");
  if (left_out.errors > 0 || left_out.warnings > 0) {
    line += "; ";
    // With 3 errors and 2 warnings left out, this part reads "; 3 more error(s) and 2 warning(s)
    // not shown".
    if (left_out.errors > 0) line += counted(left_out.errors, "more error(s)");
    if (left_out.errors > 0 && left_out.warnings > 0) line += " and ";
    if (left_out.warnings > 0) line += counted(left_out.warnings, "warning(s)");
    line += " not shown";
  }
  if (tree.lines_not_read > 0) line += "; " + counted(tree.lines_not_read, "more line(s) not read");
  print(diagnostics::escape_controls(line) + "\n");  // the path may hold any byte
  return counts;
}

std::optional<std::string> read_source(const std::string& path, Console& console) {
  auto read = files::read_text_file(path);
  if (const auto* failure = std::get_if<files::FileError>(&read)) {
    write_err_line(console, diagnostics::display_text(path) + ": " + failure->reason);
    return std::nullopt;
  }
  // The text is moved out of the variant and returned, rather than copied.
  return std::move(std::get<std::string>(read));
}

std::optional<ParsedSource> parse_first_file(std::span<const std::string> positionals, std::string_view command,
                                             Console& console) {
  if (positionals.empty()) {
    write_err_line(console, std::string(command) + " needs a file");
    return std::nullopt;
  }
  const std::string& path = positionals[0];
  std::optional<std::string> text = read_source(path, console);
  if (!text) return std::nullopt;
  // The record is built in place so the SourceMap sits where it will stay before the tree is made
  // to view its text.
  std::optional<ParsedSource> parsed(std::in_place);
  // The map keeps the displayable form of the path as the file's name. The returned id selects the
  // stored text that the parser reads.
  parsed->id = parsed->sources.add(diagnostics::display_text(path), std::move(*text));
  parsed->tree = syntax::parse_source(parsed->text(), parsed->id);
  return parsed;
}

}  // namespace ovm::cli
