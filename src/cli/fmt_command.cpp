#include "cli/fmt_command.hpp"

#include <algorithm>
#include <variant>

#include "diagnostics/utf8.hpp"
#include "files/text_file.hpp"
#include "sema/schema/block_table.hpp"
#include "syntax/format.hpp"
#include "syntax/parser.hpp"

namespace ovm::cli {
namespace {

// Whether some line of the text opens a block of a kind the language knows, as the parser and
// the checks read headers (a header with mistakes in it still opens its block). A text with
// none is no model source (a README, a script, a table, a lowered model given by a wildcard),
// and re-indenting it would only damage it.
bool opens_a_known_block(const std::string& text) {
  syntax::ParseOutput tree = syntax::parse_source(text, 0);
  return std::any_of(tree.blocks.begin(), tree.blocks.end(),
                     [](const syntax::Block& block) { return sema::find_block_spec(block.keyword()) != nullptr; });
}

}  // namespace

int cmd_fmt(std::span<const std::string> positionals, bool check, Console& console) {
  if (positionals.empty()) {
    write_err_line(console, "fmt needs at least one file");
    return 2;
  }
  bool any_differs = false;
  bool any_left = false;
  for (const std::string& path : positionals) {
    std::string shown = diagnostics::display_text(path);
    auto read = files::read_text_file(path);
    if (const auto* failure = std::get_if<files::FileError>(&read)) {
      write_err_line(console, shown + ": " + failure->reason);
      return 2;
    }
    const std::string& text = std::get<std::string>(read);
    if (!opens_a_known_block(text)) {
      write_err_line(console, shown + ": no line opens a block of a known kind, so it is not a model source; left as it is");
      any_left = true;
      continue;
    }
    std::string canonical = syntax::format_source(text);
    if (canonical == text) continue;

    any_differs = true;
    if (check) {
      write_out_line(console, shown + ": not canonically formatted");
      continue;
    }
    if (auto failure = files::replace_file(path, canonical)) {
      write_err_line(console, shown + ": " + failure->reason);
      return 2;
    }
    write_out_line(console, shown + ": reformatted");
  }
  return any_left || (check && any_differs) ? 1 : 0;
}

}  // namespace ovm::cli
