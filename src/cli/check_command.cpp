/*
 * Implements the check and parse commands. check reads every named file in turn into one shared
 * source map, so each file gets its own id, prints that file's diagnostics on the standard output
 * and adds its counts to a closing count line. parse reads only the first file, prints its tree as
 * a listing or as JSON on the standard output, then its diagnostics on the standard error. Both
 * return 1 when an error is found, and 2 when a file cannot be read.
 */
#include "cli/check_command.hpp"

#include <variant>

#include "cli/source_check.hpp"
#include "cli/tree_json.hpp"
#include "diagnostics/utf8.hpp"
#include "syntax/parser.hpp"

namespace ovm::cli {
namespace {

// Each count is named only when it is nonzero: 2 errors and 1 warning give "2 error(s), 1
// warning(s)", 0 and 3 give "3 warning(s)", and 0 and 0 give "no diagnostics".
std::string count_line(std::size_t errors, std::size_t warnings) {
  if (errors > 0 && warnings > 0) return std::to_string(errors) + " error(s), " + std::to_string(warnings) + " warning(s)\n";
  if (errors > 0) return std::to_string(errors) + " error(s)\n";
  if (warnings > 0) return std::to_string(warnings) + " warning(s)\n";
  return "no diagnostics\n";
}

// One line per block, holding its keyword and its name if it has one, then one line per statement
// key indented four spaces; a block with no name leaves a trailing space after its keyword.
std::string listing(const syntax::ParseOutput& tree) {
  std::string out;
  for (const syntax::Block& block : tree.blocks) {
    out += block.keyword();
    out += ' ';
    // Printed through write_out, which escapes controls; a name holds no line feed.
    if (block.name()) out += block.name()->text;
    out += '\n';
    for (const syntax::Statement& statement : block.statements) {
      out += "    ";
      out += statement.key().debug_text();
      out += '\n';
    }
  }
  return out;
}

}  // namespace

// With no file named, nothing is read and the status is 2.
int cmd_check(std::span<const std::string> positionals, sema::Profile profile, Console& console) {
  if (positionals.empty()) {
    write_err_line(console, "check needs at least one file");
    return 2;
  }
  diagnostics::SourceMap sources;
  std::size_t errors = 0;
  std::size_t warnings = 0;
  for (const std::string& path : positionals) {
    std::optional<std::string> text = read_source(path, console);
    // A file that cannot be read ends the command at once with 2; earlier files' diagnostics are
    // already printed, but no count line is.
    if (!text) return 2;
    std::uint32_t id = sources.add(diagnostics::display_text(path), std::move(*text));
    syntax::ParseOutput tree = syntax::parse_source(sources.file(id).text, id);
    DiagnosticCounts counts = print_diagnostics(sources, id, file_diagnostics(tree, profile, true), tree,
                                                [&](std::string_view text) { write_out(console, text); });
    errors += counts.errors;
    warnings += counts.warnings;
  }
  write_out(console, count_line(errors, warnings));
  // Warnings alone leave the status at 0.
  return errors > 0 ? 1 : 0;
}

int cmd_parse(std::span<const std::string> positionals, bool json, sema::Profile profile, Console& console) {
  std::optional<ParsedSource> parsed = parse_first_file(positionals, "parse", console);
  if (!parsed) return 2;
  const syntax::ParseOutput& tree = parsed->tree;
  diagnostics::Diagnostics list = file_diagnostics(tree, profile, false);

  if (json) {
    write_data(console, tree_to_json(tree.blocks, parsed->text()));
  } else {
    write_out(console, listing(tree));
  }
  // The diagnostics go to the standard error after the tree, so the standard output carries only
  // the listing or the JSON document.
  print_diagnostics(parsed->sources, parsed->id, list, tree, [&](std::string_view text) { write_err(console, text); });
  return diagnostics::has_errors(list) ? 1 : 0;
}

}  // namespace ovm::cli
