#include "cli/explain.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/base/run_codes.hpp"
#include "read_back.hpp"

namespace ovm::cli {
namespace {

using diagnostics::DiagnosticCode;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome explain(std::vector<std::string> positionals) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Console console{out, err};
  int status = cmd_explain(positionals, console);
  Outcome run{status, read_back(out), read_back(err)};
  std::fclose(out);
  std::fclose(err);
  return run;
}

// The upper-case texts are checked byte for byte by the end-to-end cases; here every code,
// typed in lower case and in two mixed cases, must give exactly those bytes.
TEST(ExplainTest, EveryCodeInAnyCaseGivesTheUpperCaseText) {
  for (std::size_t i = 0; i < DiagnosticCode::count; ++i) {
    std::string upper(DiagnosticCode::from_index(i).as_str());
    Outcome expected = explain({upper});
    ASSERT_EQ(expected.status, 0) << upper;
    ASSERT_EQ(expected.out.substr(0, upper.size() + 2), upper + ": ");

    std::string lower = upper;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string mixed_o = "o" + upper.substr(1);
    std::string mixed_v = "O" + lower.substr(1);
    for (const std::string& typed : {lower, mixed_o, mixed_v}) {
      Outcome run = explain({typed});
      EXPECT_EQ(run.status, 0) << typed;
      EXPECT_EQ(run.out, expected.out) << typed;
      EXPECT_EQ(run.err, "") << typed;
    }
  }
}

// Every code text written anywhere in the program's sources, where a diagnostic is made with
// it, named as a constant or mentioned in a help text.
std::set<std::string> codes_in_sources() {
  std::set<std::string> codes;
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(OVM_SOURCE_DIR "/src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path());
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // "OV" and three digits, as the catalogue writes a code (<regex> trips a false warning of
    // g++ 12 in the sanitizer build).
    for (std::size_t at = text.find("OV"); at != std::string::npos; at = text.find("OV", at + 2)) {
      if (at + 5 <= text.size() && digit(text[at + 2]) && digit(text[at + 3]) && digit(text[at + 4])) {
        codes.insert(text.substr(at, 5));
      }
    }
  }
  return codes;
}

// explain knows every code ovm can print: those of the catalogue, those the run writes outside
// it, and any other the sources hold, so a code added where a diagnostic is made without an
// explanation fails here.
TEST(ExplainTest, EveryCodeTheProgramWritesIsExplained) {
  std::set<std::string> codes = codes_in_sources();
  EXPECT_TRUE(codes.contains("OV405")) << "the sources were not read";
  for (std::size_t i = 0; i < DiagnosticCode::count; ++i) codes.insert(std::string(DiagnosticCode::from_index(i).as_str()));
  for (const engine::OwnCode& own : engine::own_codes) codes.insert(std::string(own.code));
  for (const std::string& code : codes) {
    Outcome run = explain({code});
    EXPECT_EQ(run.status, 0) << code << " is printed by ovm and unknown to explain";
    EXPECT_EQ(run.out.substr(0, code.size() + 2), code + ": ") << code;
    // A title, a severity, a phase and an explanation of some length.
    EXPECT_GT(run.out.find("\n\n"), run.out.find("\nphase: ")) << code;
    EXPECT_GT(run.out.size() - run.out.find("\n\n"), 80u) << code;
  }
}

// A code the run writes outside the catalogue is explained in the catalogue's layout, with the
// severity the results give it, whatever the case it is typed in.
TEST(ExplainTest, TheRunsOwnCodesNameTheirSeverityAndPhase) {
  struct Case {
    const char* typed;
    const char* head;
  };
  for (const Case& c : {Case{"OV000", "OV000: where the run took a value from\nseverity: note\nphase: execution\n\n"},
                        Case{"ov307", "OV307: matter of known and unknown composition in one pool\nseverity: warning\n"
                                      "phase: execution\n\n"},
                        Case{"Ov405", "OV405: a warning the backend wrote\nseverity: warning\nphase: backend\n\n"}}) {
    Outcome run = explain({c.typed});
    EXPECT_EQ(run.status, 0) << c.typed;
    EXPECT_EQ(run.out.substr(0, std::string(c.head).size()), c.head) << c.typed;
    EXPECT_EQ(run.err, "") << c.typed;
  }
}

TEST(ExplainTest, UnknownOrMissingCodeIsABadInvocation) {
  Outcome none = explain({});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "explain needs a code, for example OV213\n");

  for (const char* typed : {"OV203", "OV206", "OV209", "OV309", "OV406", "ov2130", "OV21", "", "OV 01", "OV0000"}) {
    Outcome run = explain({typed});
    EXPECT_EQ(run.status, 2) << typed;
    EXPECT_EQ(run.out, "") << typed;
    EXPECT_EQ(run.err, std::string(typed) + " is not a known diagnostic code\n");
  }
}

}  // namespace
}  // namespace ovm::cli
