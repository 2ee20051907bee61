#include "cli/explain.hpp"

#include <array>

#include "diagnostics/text_match.hpp"
#include "diagnostics/utf8.hpp"
#include "engine/base/run_codes.hpp"

namespace ovm::cli {
namespace {

using diagnostics::DiagnosticCode;

constexpr std::array<Explanation, DiagnosticCode::count> explanations = {{
#define OVM_EXPLANATION(code, explanation, rejected, accepted) {DiagnosticCode::code, explanation, rejected, accepted},
#include "cli/explanations.def"
#undef OVM_EXPLANATION
}};

constexpr bool in_catalogue_order() {
  for (std::size_t i = 0; i < explanations.size(); ++i) {
    if (explanations[i].code.index() != i) return false;
  }
  return true;
}
static_assert(in_catalogue_order(), "explanations must follow the catalogue order");

// The explanations of the codes a run writes outside the catalogue, in the order of their table.
struct OwnExplanation {
  std::string_view code;
  std::string_view explanation;
};

constexpr auto own_explanations = std::to_array<OwnExplanation>({
#define OVM_OWN_EXPLANATION(code, explanation) {#code, explanation},
#include "cli/own_explanations.def"
#undef OVM_OWN_EXPLANATION
});

constexpr bool in_own_code_order() {
  if (own_explanations.size() != engine::own_codes.size()) return false;
  for (std::size_t i = 0; i < own_explanations.size(); ++i) {
    if (own_explanations[i].code != engine::own_codes[i].code) return false;
  }
  return true;
}
static_assert(in_own_code_order(), "the run's own explanations must follow its table of codes");

void append_example(std::string& out, std::string_view heading, std::string_view example) {
  out += "\n";
  out += heading;
  out += ":\n\n";
  std::size_t begin = 0;
  while (true) {
    std::size_t end = example.find('\n', begin);
    out += "    ";
    out += example.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    out += '\n';
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
}

}  // namespace

const Explanation& explanation_of(DiagnosticCode code) { return explanations[code.index()]; }

namespace {

struct Page {
  std::string_view code;
  std::string_view title;
  std::string_view severity;
  std::string_view phase;
  std::string_view explanation;
  std::string_view rejected;
  std::string_view accepted;
};

std::string page_text(const Page& page) {
  std::string out;
  out += page.code;
  out += ": ";
  out += page.title;
  out += "\nseverity: ";
  out += page.severity;
  out += "\nphase: ";
  out += page.phase;
  out += "\n\n";
  out += page.explanation;
  out += '\n';
  if (!page.rejected.empty()) {
    append_example(out, "Rejected", page.rejected);
    append_example(out, "Accepted", page.accepted);
  }
  return out;
}

}  // namespace

std::string explain_text(DiagnosticCode code) {
  const Explanation& entry = explanation_of(code);
  return page_text(Page{code.as_str(), code.title(), as_str(code.severity()), as_str(code.phase()), entry.explanation,
                        entry.rejected, entry.accepted});
}

std::optional<std::string> explain_text(std::string_view typed) {
  if (std::optional<DiagnosticCode> code = DiagnosticCode::parse(typed)) return explain_text(*code);
  for (std::size_t i = 0; i < engine::own_codes.size(); ++i) {
    const engine::OwnCode& own = engine::own_codes[i];
    if (!diagnostics::equals_ascii_folded(own.code, typed)) continue;
    return page_text(Page{own.code, own.title, own.severity, as_str(own.phase), own_explanations[i].explanation, {}, {}});
  }
  return std::nullopt;
}

int cmd_explain(std::span<const std::string> positionals, Console& console) {
  if (positionals.empty()) {
    write_err_line(console, "explain needs a code, for example OV213");
    return 2;
  }
  std::optional<std::string> text = explain_text(positionals[0]);
  if (!text) {
    write_err_line(console, diagnostics::display_text(positionals[0]) + " is not a known diagnostic code");
    return 2;
  }
  write_out(console, *text);
  return 0;
}

}  // namespace ovm::cli
