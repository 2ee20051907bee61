// The checks and lowering read a pool line by one rule: the unit a stop on the pool may be
// written in is the unit the pool's amount is lowered in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ir/graph/model_graph.hpp"
#include "ir/lower/lower_model.hpp"
#include "sema/analysis/analysis.hpp"
#include "syntax/parser.hpp"

namespace ovm::ir {
namespace {

struct Checked {
  bool clean = true;  // no error from the parser or the checks, and nothing left unread
  ModelGraph graph;
};

Checked check_and_lower(const std::string& source) {
  syntax::ParseOutput tree = syntax::parse_source(source, 0);
  sema::Analysis analysis = sema::analyze(tree, sema::Profile::Core);
  Checked out;
  for (const diagnostics::Diagnostic& d : tree.diagnostics) out.clean = out.clean && !d.code.is_error();
  for (const diagnostics::Diagnostic& d : analysis.diagnostics) out.clean = out.clean && !d.code.is_error();
  LoweredModel lowered = lower_model(tree.blocks, source, analysis, Provenance{});
  out.clean = out.clean && lowered.unread.empty();
  out.graph = std::move(lowered.graph);
  return out;
}

std::string model(std::string_view units, std::string_view line, std::string_view stop_unit) {
  std::string text(units);
  text += "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\n"
          "STANDARD\n    standard NIST979 0.113386 ratio 53Cr/52Cr\n\n"
          "PARAMETERS\n    plain = 20\n    in_mass = 20 ug/L\n    c = 20 ug/L\n\n"
          "RESERVOIR Sea\n    volume 1 L\n    parameter c = 5 mmol/kgw\n    Cr(VI) ";
  text += line;
  text += "\n\nMODEL Run\n    step 1 d\n    until Sea.Cr(VI) < 2 ";
  text += stop_unit;
  text += "\n";
  return text;
}

constexpr std::string_view molality_first = "UNITS\n    concentration umol/kgw\n    concentration mg/L\n\n";
constexpr std::string_view mass_first = "UNITS\n    concentration mg/L\n    concentration umol/kgw\n\n";
constexpr std::string_view molality_only = "UNITS\n    concentration umol/kgw\n\n";
constexpr std::string_view mass_only = "UNITS\n    concentration mg/L\n\n";

TEST(CheckAndLowerAgreeTest, AStopOnAPoolTakesTheUnitItsAmountIsLoweredIn) {
  struct Case {
    std::string_view units;
    std::string_view line;
    Amount amount;  // in the base unit of its kind
  };
  for (const Case& c : std::vector<Case>{
           {"", "20 umol/kgw", Amount{Amount::Molality{20e-6}}},
           {"", "20 ug/L", Amount{Amount::MassConcentration{20e-3}}},
           {mass_only, "20 umol/kgw", Amount{Amount::Molality{20e-6}}},  // the written unit wins
           {molality_only, "20", Amount{Amount::Molality{20e-6}}},
           {mass_only, "20", Amount{Amount::MassConcentration{20}}},
           // With a default for both, a line without a unit is a molality, in either order.
           {molality_first, "20", Amount{Amount::Molality{20e-6}}},
           {mass_first, "20", Amount{Amount::Molality{20e-6}}},
           // A unitless parameter takes the default; one with a unit of its own keeps it.
           {mass_only, "plain", Amount{Amount::MassConcentration{20}}},
           {molality_only, "in_mass", Amount{Amount::MassConcentration{20e-3}}},
           {molality_first, "in_mass", Amount{Amount::MassConcentration{20e-3}}},
           // The reservoir's own `c` hides the model-wide one.
           {mass_only, "c", Amount{Amount::Molality{5e-3}}},
       }) {
    const bool molality = std::holds_alternative<Amount::Molality>(c.amount.kind);
    Checked in_molality = check_and_lower(model(c.units, c.line, "umol/kgw"));
    Checked in_mass = check_and_lower(model(c.units, c.line, "ug/L"));
    EXPECT_EQ(in_molality.clean, molality) << c.units << c.line;
    EXPECT_EQ(in_mass.clean, !molality) << c.units << c.line;
    const Checked& accepted = molality ? in_molality : in_mass;
    ASSERT_EQ(accepted.graph.reservoirs.size(), 1u) << c.units << c.line;
    ASSERT_EQ(accepted.graph.reservoirs[0].pools.size(), 1u) << c.units << c.line;
    EXPECT_EQ(accepted.graph.reservoirs[0].pools[0].amount, c.amount) << c.units << c.line;
  }
}

}  // namespace
}  // namespace ovm::ir
