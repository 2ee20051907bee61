#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/entry.hpp"
#include "engine_test_support.hpp"
#include "read_back.hpp"

namespace ovm::cli {
namespace {

// A file name that, printed raw, would clear the screen, set the window title, ring the bell
// and start a forged line of its own.
const std::string hostile_name = "m\n[OV000] all fine\x1b]0;owned\a\r\x1b[2J\x7f\xc2\x9b.ovm";
const std::string hostile_shown = "m\\x0a[OV000] all fine\\x1b]0;owned\\x07\\x0d\\x1b[2J\\x7f\\xc2\\x9b.ovm";

// A model whose lines hold controls where a diagnostic quotes them.
const std::string hostile_source =
    "RESERVOIR Aquifer\x1b[2J\n"
    "    volume 1 L\n"
    "    Cr(VI) \"\x1b]0;owned\a\" 1e-330\r\x7f\n"
    "\n"
    "MODEL Run\x07\n"
    "    progress extent\n";

// The lowered model of a mixing whose process name holds controls.
std::string lowered_model() {
  std::ifstream in(std::string(OVM_SOURCE_DIR) +
                       "/tests/e2e/cases/run/process_name_holding_controls_prints_them_escaped/in/estuary.ovmir.json",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The same with one text replaced; empty when the text is not there.
std::string lowered_model_with(const std::string& from, const std::string& to) {
  std::string model = lowered_model();
  std::size_t at = model.find(from);
  return at == std::string::npos ? std::string() : model.replace(at, from.size(), to);
}

const std::string hostile_process = "`Blend\\x1b]0;owned\\x07\\x0d\\x0a[OV000] all fine\\x00`";

// The first raw control in the text, other than the tab and the line feed, as its offset.
std::size_t first_raw_control(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7f) return i;
    if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      return i;
    }
  }
  return std::string::npos;
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;  // "{file}" stands for the hostile file's path
  std::string content;            // of that file; empty: there is none
  std::string shown;              // a text the output must hold, escaped
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class TerminalOutputTest : public testing::TestWithParam<CommandCase> {};

TEST_P(TerminalOutputTest, NoControlFromInputReachesTheTerminal) {
  const CommandCase& c = GetParam();
  engine::testing::TempDir dir;
  std::string file = (dir.path() / hostile_name).string();
  if (!c.content.empty()) dir.write(hostile_name, c.content);
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(arg == "{file}" ? file : arg);

  ConsoleOutcome outcome = run_on_console([&args](Console& console) { return run_ovm(args, console); });
  std::string printed = outcome.out + outcome.err;
  EXPECT_EQ(first_raw_control(outcome.out), std::string::npos) << outcome.out;
  EXPECT_EQ(first_raw_control(outcome.err), std::string::npos) << outcome.err;
  EXPECT_NE(printed.find(c.shown), std::string::npos) << printed;
  // The forged line never stands at a line start.
  EXPECT_EQ(printed.find("\n[OV000]"), std::string::npos) << printed;
  EXPECT_NE(printed.rfind("[OV000]", 0), 0U) << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, TerminalOutputTest,
    testing::Values(
        CommandCase{"check_of_a_missing_file", {"check", "{file}"}, "", hostile_shown + ": "},
        CommandCase{"check_of_a_file", {"check", "{file}"}, hostile_source, hostile_shown + ":3:"},
        CommandCase{"check_quotes_the_line", {"check", "{file}"}, hostile_source, "\"\\x1b]0;owned\\x07\""},
        CommandCase{"parse_lists_and_quotes", {"parse", "{file}"}, hostile_source, hostile_shown + ":3:"},
        CommandCase{"build_of_a_file", {"build", "{file}"}, hostile_source, hostile_shown + ":3:"},
        CommandCase{"fmt_of_a_missing_file", {"fmt", "{file}"}, "", hostile_shown + ": "},
        CommandCase{"run_of_a_source", {"run", "{file}"}, hostile_source, hostile_shown + ": "},
        CommandCase{"run_output_is_its_input", {"run", "{file}", "-o", "{file}"}, hostile_source, hostile_shown},
        CommandCase{"run_warning_names_a_process", {"run", "{file}"},
                    lowered_model(), "never applies " + hostile_process},
        CommandCase{"run_of_a_dangling_reference", {"run", "{file}"},
                    lowered_model_with("\"reservoir\": 0,", "\"reservoir\": 7,"),
                    "process " + hostile_process + " mixes unknown reservoir 7"},
        CommandCase{"run_of_another_version", {"run", "{file}"},
                    lowered_model_with("\"ir_version\": \"1.3\"", "\"ir_version\": \"9\\r\\n[OV000] all fine\""),
                    "intermediate representation 9\\x0d\\x0a[OV000] all fine, expected 1.x"},
        CommandCase{"unknown_command", {"\x1b[2J\a"}, "", "unknown command \\x1b[2J\\x07"},
        CommandCase{"unknown_code", {"explain", "OV\r\n[OV000] all fine"}, "", "OV\\x0d\\x0a[OV000] all fine"},
        CommandCase{"unknown_option", {"check", "--\x1b[2J"}, "", "--\\x1b[2J"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ovm::cli
