// Every part of a model reaches the graph once and as written: a value lowering sets twice, an
// expression or a stop condition the graph holds otherwise than the source says, is a defect.
#include "ir/lower/lowered_as_written.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "ir/lower/lower_model.hpp"
#include "sema/analysis/analysis.hpp"
#include "syntax/parser.hpp"

namespace ovm::ir {
namespace {

using Texts = std::vector<std::string>;

// Keeps the source together with its tree and checked model, so defect texts can later be rendered
// against the same text.
struct Parsed {
  std::string source;
  syntax::ParseOutput tree;
  CheckedModel checked;
};

// The model parsed and resolved, whatever the checks say of it.
Parsed parsed(std::string source) {
  // The source is moved in first and then parsed from the member.
  Parsed model{std::move(source), {}, {}};
  model.tree = syntax::parse_source(model.source, 0);
  // Parse errors fail the test, but the analysis result is used whatever it reports.
  EXPECT_TRUE(model.tree.diagnostics.empty()) << model.source;
  model.checked = checked_model(sema::analyze(model.tree, sema::Profile::Core));
  return model;
}

Texts defect_texts(const std::string& source, const std::vector<LoweringDefect>& defects) {
  // Each defect is rendered against the source as `line L column C: ...`, the form the expected
  // texts use.
  diagnostics::SourceFile file("m.ovm", 0, source);
  Texts texts;
  for (const LoweringDefect& defect : defects) texts.push_back(lowering_defect_text(defect, file));
  return texts;
}

// Fifteen lines open every model: a relative chromium system with no standard, a reservoir Sea
// with two chromium pools and a delta, and the reduction Red. A tail therefore starts on the
// sixteenth line of the model.
constexpr std::string_view head =
    "ISOTOPES\n    mode relative\n    ratio 53Cr/52Cr\n\n"
    "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 20 umol/kgw\n    Cr(III) 0 umol/kgw\n    delta53Cr 0.5\n\n"
    "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n";

// Every operator, every function, every comparison of a stop, a law of each form and units
// that fold into a number or scale an expression: what the checks accept reaches the graph
// without a defect, and as the source writes it.
TEST(LoweredAsWrittenTest, EveryOperatorFunctionAndComparisonArrivesAsWritten) {
  // Seven parameters, each with one expected rendering. Operators print fully bracketed, R folds
  // to 8.314462618 while T and time stay names, -5 C folds to 268.15, and a C unit on an
  // expression adds 273.15 after it.
  std::string parameters =
      "PARAMETERS\n    a = 2\n    b = 3\n"
      "    ops = a + b - a * b / a ^ -b\n"
      "    calls = exp(a) + ln(a) + log10(a) + sqrt(a) + abs(-a) + pow(a, b) + min(a, b) + max(a, b)\n"
      "    built = T * time + R\n"
      "    folded = -5 C\n"
      "    scaled = a * 2 C\n\n";
  Parsed model = parsed(parameters + std::string(head) +
                        "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    law\n        epsilon = -3 + 0.01 * (T - 298.15)\n");
  // lower_model runs the as-written check itself, so its defects come back in lowered.defects.
  LoweredModel lowered = lower_model(model.tree.blocks, model.source, model.checked, Provenance{});
  EXPECT_EQ(defect_texts(model.source, lowered.defects), Texts{});
  std::vector<std::string> values;
  // Rendering dereferences each value, so every parameter here must have one.
  for (const Parameter& parameter : lowered.graph.parameters) values.push_back(graph_expr_text(*parameter.value, lowered.graph));
  EXPECT_EQ(values, (Texts{"2.0", "3.0", "((a + b) - ((a * b) / (a ^ (-b))))",
                           "(((((((exp(a) + ln(a)) + log10(a)) + sqrt(a)) + abs((-a))) + pow(a, b)) + min(a, b)) + max(a, b))",
                           "((T * time) + 8.314462618)", "268.15", "((a * 2.0) + 273.15)"}));

  const std::pair<std::string_view, Comparison> comparisons[] = {
      {"<", Comparison::Less},       {"<=", Comparison::LessEqual}, {">", Comparison::Greater},
      {">=", Comparison::GreaterEqual}, {"==", Comparison::Equal},     {"!=", Comparison::NotEqual},
  };
  for (const auto& [op, comparison] : comparisons) {
    // Each comparison gets its own model, since the graph holds a single stop.
    Parsed run = parsed(std::string(head) + "MODEL Run\n    step 1 d\n    until Sea.Cr(VI) " + std::string(op) + " 2\n");
    LoweredModel stop = lower_model(run.tree.blocks, run.source, run.checked, Provenance{});
    EXPECT_EQ(defect_texts(run.source, stop.defects), Texts{}) << op;
    // The ASSERT ends the test before the stop is dereferenced if the simulation or its stop is
    // absent.
    ASSERT_TRUE(stop.graph.simulation && stop.graph.simulation->stop) << op;
    EXPECT_EQ(stop.graph.simulation->stop->comparison, comparison) << op;
  }
}

// A case alters one part of a correctly lowered graph and lists the defects the check must then
// report.
struct Tampering {
  const char* name;
  std::string tail;  // after `head`, from line 16
  std::function<void(ModelGraph&)> tamper;
  Texts defects;
};

// Dereferences the parameter's optional value.
Expr& value_of(ModelGraph& graph, std::size_t parameter) { return *graph.parameters[parameter].value; }

// std::get throws if the expression is not a binary.
Expr::Binary& binary_of(Expr& expr) { return std::get<Expr::Binary>(expr.kind); }

// A graph that strays from its source in any one operator, function, operand or comparison is
// found, and the defect names the statement and what the graph holds instead.
TEST(LoweredAsWrittenTest, AGraphThatStraysFromItsSourceIsFound) {
  // Each expected text quotes the statement as written and then the graph's version, printed as in
  // the test above; a stop is printed with its subject, comparison and value.
  const Tampering cases[] = {
      {"a product lowered as a sum", "PARAMETERS\n    a = 2\n    k = a * 3\n",
       [](ModelGraph& g) { binary_of(value_of(g, 1)).op = BinaryOp::Add; },
       {"line 18 column 5: `k = a * 3` reached the graph as `(a + 3.0)`"}},
      {"operands swapped", "PARAMETERS\n    a = 2\n    k = a - 3\n",
       [](ModelGraph& g) { std::swap(binary_of(value_of(g, 1)).lhs, binary_of(value_of(g, 1)).rhs); },
       {"line 18 column 5: `k = a - 3` reached the graph as `(3.0 - a)`"}},
      {"another function", "PARAMETERS\n    k = ln(2)\n",
       [](ModelGraph& g) { std::get<Expr::Call>(value_of(g, 0).kind).function = Function::Log10; },
       {"line 17 column 5: `k = ln(2)` reached the graph as `log10(2.0)`"}},
      {"an argument dropped", "PARAMETERS\n    k = max(2, 3)\n",
       [](ModelGraph& g) { std::get<Expr::Call>(value_of(g, 0).kind).args.pop_back(); },
       {"line 17 column 5: `k = max(2, 3)` reached the graph as `max(2.0)`"}},
      {"another number", "PARAMETERS\n    k = 2 + 1\n",
       [](ModelGraph& g) { binary_of(value_of(g, 0)).rhs = std::make_unique<Expr>(constant_expr(1.5)); },
       {"line 17 column 5: `k = 2 + 1` reached the graph as `(2.0 + 1.5)`"}},
      {"another parameter", "PARAMETERS\n    a = 2\n    b = 3\n    k = a\n",
       [](ModelGraph& g) { value_of(g, 2) = parameter_expr(ParameterId{1}); },
       {"line 19 column 5: `k = a` reached the graph as `b`"}},
      {"a negation lost", "PARAMETERS\n    a = 2\n    k = -a\n",
       [](ModelGraph& g) { value_of(g, 1) = parameter_expr(ParameterId{0}); },
       {"line 18 column 5: `k = -a` reached the graph as `a`"}},
      {"a unit's factor lost", "PARAMETERS\n    a = 2\n    k = a * 2 h\n",
       [](ModelGraph& g) {
         // The left operand is copied out first, because assigning over the value destroys the
         // binary that owns it.
         Expr scaled = *binary_of(value_of(g, 1)).lhs;
         value_of(g, 1) = std::move(scaled);
       },
       {"line 18 column 5: `k = a * 2 h` reached the graph as `(a * 2.0)`"}},
      {"a stop operator lowered as >=", "MODEL Run\n    step 1 d\n    until Sea.Cr(VI) < 2\n",
       [](ModelGraph& g) { g.simulation->stop->comparison = Comparison::GreaterEqual; },
       {"line 18 column 5: `until Sea.Cr(VI) < 2` reached the graph as the stop `Sea.Cr(VI) >= 2.0`"}},
      {"a stop on another species", "MODEL Run\n    step 1 d\n    until Sea.Cr(VI) < 2\n",
       [](ModelGraph& g) { std::get<Subject::Amount>(g.simulation->stop->subject.kind).species = 1; },
       {"line 18 column 5: `until Sea.Cr(VI) < 2` reached the graph as the stop `Sea.Cr(III) < 2.0`"}},
      {"a stop at another value", "MODEL Run\n    step 1 d\n    until time > 5\n",
       [](ModelGraph& g) { g.simulation->stop->value = 6; },
       {"line 18 column 5: `until time > 5` reached the graph as the stop `time > 6.0`"}},
      {"a law's epsilon read as alpha", "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    law\n        epsilon = -3\n",
       [](ModelGraph& g) {
         // Puts the written number where the law's expression was, and the check then reports it
         // as an alpha of -3.
         std::get<FractionationFactor::Law>(g.processes[0].fractionations[0].factor.kind).expr = constant_expr(-3);
       },
       {"line 18 column 5: `law` reached the graph as the alpha `-3.0`"}},
  };
  for (const Tampering& c : cases) {
    Parsed model = parsed(std::string(head) + c.tail);
    // lower_passes returns the context before the as-written check. The untouched graph must have
    // no defects, so every defect reported later comes from the tampering.
    LoweringContext context = lower_passes(model.tree.blocks, model.source, model.checked, Provenance{});
    EXPECT_TRUE(context.defects.empty()) << c.name;
    c.tamper(context.graph);
    // The check appends its defects to the context's own list.
    check_lowered_as_written(context, model.tree.blocks, model.checked.kinds);
    EXPECT_EQ(defect_texts(model.source, context.defects), c.defects) << c.name;
  }
}

// An expression statement the ledger holds as read, with no place in the graph, is found too.
TEST(LoweredAsWrittenTest, AnExpressionReadButPlacedNowhereIsFound) {
  Parsed model = parsed(std::string(head) + "PARAMETERS\n    k = 2\n\nMODEL Run\n    step 1 d\n    until time > 5 d\n");
  LoweringContext context = lower_passes(model.tree.blocks, model.source, model.checked, Provenance{});
  // Emptying the ledger's placed expressions leaves each expression statement read but unplaced.
  context.expressions.clear();
  check_lowered_as_written(context, model.tree.blocks, model.checked.kinds);
  // Both expression statements are named, while `step 1 d` and the block headers are not.
  EXPECT_EQ(defect_texts(model.source, context.defects),
            (Texts{"line 17 column 5: `k = 2` was read, but its expression reached no place in the graph",
                   "line 21 column 5: `until time > 5 d` was read, but its expression reached no place in the graph"}));
}

// Lowering writes each single-valued field once. Fed what the checks refuse (a second block
// for what a first set, a key written twice), it reports the second write at its line and
// keeps the first value rather than lose it without a word.
TEST(LoweredAsWrittenTest, ASecondWriteOverAValueSetIsReportedAndTheFirstKept) {
  // Each case feeds a second write and checks that the graph still holds the first.
  struct Case {
    const char* name;
    std::string tail;
    Texts defects;
    std::function<void(const ModelGraph&)> kept;
  };
  // In the step case, the kept value is the first step, 1 d or 86400 seconds.
  const Case cases[] = {
      {"a second fractionation of one process and isotope system",
       "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    epsilon -3.4\n\nFRACTIONATION Red\n    isotope 53Cr/52Cr\n    alpha 0.99\n",
       {"line 21 column 5: `isotope 53Cr/52Cr` sets the fractionation of process `Red` for this isotope system again, "
        "over the value the model set already"},
       [](const ModelGraph& g) {
         ASSERT_EQ(g.processes[0].fractionations.size(), 1u);
         const auto& kept = std::get<FractionationFactor::Constant>(g.processes[0].fractionations[0].factor.kind);
         // epsilon -3.4 is kept as alpha 0.9966, and the second block's alpha 0.99 is not.
         EXPECT_DOUBLE_EQ(kept.alpha, 0.9966);
       }},
      {"a second kinetics of one process",
       "KINETICS Red\n    rate first_order\n    constant 0.1 1/d\n\nKINETICS Red\n    rate zero_order\n    constant 0.2 1/d\n",
       {"line 21 column 5: `rate zero_order` sets the kinetics of process `Red` again, over the value the model set "
        "already"},
       [](const ModelGraph& g) {
         ASSERT_TRUE(g.processes[0].kinetics);
         // The first block's first_order rate stays, and zero_order is not taken.
         EXPECT_TRUE(std::holds_alternative<RateLaw::FirstOrder>(g.processes[0].kinetics->rate.kind));
       }},
      {"a step written twice", "MODEL Run\n    step 1 d\n    step 2 d\n    until time > 5 d\n",
       {"line 18 column 5: `step 2 d` sets the step of the run again, over the value the model set already"},
       [](const ModelGraph& g) { EXPECT_EQ(g.simulation->step_seconds, 86400.0); }},
  };
  for (const Case& c : cases) {
    Parsed model = parsed(std::string(head) + c.tail);
    // The defects come from lower_model's own check, with no tampering.
    LoweredModel lowered = lower_model(model.tree.blocks, model.source, model.checked, Provenance{});
    EXPECT_EQ(defect_texts(model.source, lowered.defects), c.defects) << c.name;
    c.kept(lowered.graph);
  }
}

}  // namespace
}  // namespace ovm::ir
