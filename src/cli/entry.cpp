/*
 * Turns the argument list into one command run. The first argument is tested for help, then for
 * version, then looked up in the command table. A help flag anywhere after the command prints that
 * command's help before its options are parsed, so help wins over a bad option. Parsed options are
 * dispatched by command name, and a bad_alloc thrown inside the command becomes status 3.
 */
#include "cli/entry.hpp"

#include <new>
#include <variant>

#include "cli/build_command.hpp"
#include "cli/check_command.hpp"
#include "cli/command_table.hpp"
#include "diagnostics/utf8.hpp"
#include "cli/explain.hpp"
#include "cli/fmt_command.hpp"
#include "cli/options.hpp"
#include "cli/out_of_memory.hpp"
#include "cli/run_command.hpp"
#include "cli/version.hpp"

namespace ovm::cli {
namespace {

bool is_help_flag(std::string_view arg) { return arg == "-h" || arg == "--help"; }

// Matches the command's name against each handled name in turn; a name the table accepts but no
// branch handles gets status 3.
int dispatch(const CommandSpec& command, const CliOptions& options, Console& console) {
  if (command.name == "check") return cmd_check(options.positionals, options.profile, console);
  if (command.name == "parse") return cmd_parse(options.positionals, options.json, options.profile, console);
  if (command.name == "build") return cmd_build(options.positionals, options.output, options.profile, console);
  if (command.name == "run") return cmd_run(options.positionals, options.output, console);
  if (command.name == "fmt") return cmd_fmt(options.positionals, options.check, console);
  if (command.name == "explain") return cmd_explain(options.positionals, console);
  write_err_line(console, std::string(command.name) + " is accepted by the option table and handled nowhere");
  return 3;
}

}  // namespace

int run_ovm(std::span<const std::string> args, Console& console) {
  // With no arguments, the usage goes to the standard output and the status is 0.
  if (args.empty()) {
    write_out(console, usage_text());
    return 0;
  }
  const std::string& first = args[0];
  if (is_help_flag(first)) {
    write_out(console, usage_text());
    return 0;
  }
  if (first == "-V" || first == "--version") {
    write_out_line(console, std::string(program_version));
    return 0;
  }

  const CommandSpec* command = find_command(first);
  if (command == nullptr) {
    write_err_line(console, "unknown command " + diagnostics::display_text(first));
    // The usage follows a blank line on the standard error, and the status is 2.
    write_err(console, "\n" + usage_text());
    return 2;
  }

  std::span<const std::string> rest = args.subspan(1);
  // Any -h or --help after the command, even one placed after a file, prints the command's help
  // and returns 0 with no option parsed: `build a.ovm --help` only prints build's help.
  for (const std::string& arg : rest) {
    if (is_help_flag(arg)) {
      write_out(console, command_help(*command));
      return 0;
    }
  }

  auto parsed = parse_options(*command, rest);
  if (const auto* error = std::get_if<OptionError>(&parsed)) {
    write_err_line(console, error->message);
    return 2;
  }
  // Only bad_alloc is caught here; any other exception leaves run_ovm.
  try {
    return dispatch(*command, std::get<CliOptions>(parsed), console);
  } catch (const std::bad_alloc&) {
    // The stack has let go of what the command held; the line needs no memory of its own.
    write_err(console, out_of_memory_line);
    return 3;
  }
}

}  // namespace ovm::cli
