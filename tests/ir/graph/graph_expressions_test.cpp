/*
 * Tests the Expr tree value type: copies are deep, equality compares every node, a node can be
 * replaced by its own child, and very deep chains survive copying, comparison, printing, checking
 * and destruction. sample_tree and negation_chain build the inputs. debug_text gives a readable
 * form to compare against, and check_model_graph is run on a graph holding a deep chain to show
 * the checker also reaches its bottom.
 */
#include "ir/graph/graph_expressions.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ir/graph/debug_text.hpp"
#include "ir/graph/graph_check.hpp"
#include "ir/graph/model_graph.hpp"

namespace ovm::ir {
namespace {

// Builds Multiply(Constant 2, Min(Parameter 1, Negate(Temperature))), which holds a binary node, a
// two-argument call, a unary node and three kinds of leaf, so the tests below can change one node
// at a time.
Expr sample_tree() {
  std::vector<Expr> args;
  args.push_back(parameter_expr(ParameterId{1}));
  args.push_back(unary_expr(UnaryOp::Negate, Expr(Expr::Temperature{})));
  return binary_expr(BinaryOp::Multiply, constant_expr(2), call_expr(Function::Min, std::move(args)));
}

// A chain of negations `height` nodes high above a read of parameter `leaf`.
Expr negation_chain(std::size_t height, std::uint32_t leaf) {
  Expr expr = parameter_expr(ParameterId{leaf});
  // Each pass wraps the tree built so far as the operand of a new Negate. Height 0 returns the
  // bare parameter read, and height n gives n+1 nodes.
  for (std::size_t i = 0; i < height; ++i) expr = unary_expr(UnaryOp::Negate, std::move(expr));
  return expr;
}

TEST(ExprTest, ACopySharesNoNodeWithTheOriginal) {
  Expr original = sample_tree();
  Expr copy = original;
  EXPECT_EQ(copy, original);
  EXPECT_EQ(debug_text(copy), debug_text(original));

  // std::get throws if the copy's shape is not the one sample_tree builds, so this line also
  // checks that the copy kept the Call under the binary rhs.
  auto& call = std::get<Expr::Call>(std::get<Expr::Binary>(copy.kind).rhs->kind);
  call.args[0] = constant_expr(7);
  EXPECT_NE(copy, original);
  // Only the copy was changed, so the original must still print as built, which shows the two
  // trees share no node.
  EXPECT_EQ(debug_text(original),
            "Binary { op: Multiply, lhs: Constant(2.0), rhs: Call { function: Min, args: [Parameter(ParameterId(1)), "
            "Unary { op: Negate, operand: Temperature }] } }");

  Expr assigned = constant_expr(1);
  // Assigning over a tree that already exists must give the same result as copy construction.
  assigned = original;
  EXPECT_EQ(assigned, original);
}

TEST(ExprTest, EqualityLooksAtEveryNode) {
  const Expr base = sample_tree();
  // Each variant differs from base in exactly one place: the operator, a leaf under the call, the
  // argument count, or the function.
  Expr other_op = base;
  std::get<Expr::Binary>(other_op.kind).op = BinaryOp::Add;
  Expr other_leaf = base;
  std::get<Expr::Call>(std::get<Expr::Binary>(other_leaf.kind).rhs->kind).args[1] =
      unary_expr(UnaryOp::Negate, Expr(Expr::Time{}));
  Expr fewer_args = base;
  std::get<Expr::Call>(std::get<Expr::Binary>(fewer_args.kind).rhs->kind).args.pop_back();
  Expr other_function = base;
  std::get<Expr::Call>(std::get<Expr::Binary>(other_function.kind).rhs->kind).function = Function::Max;

  EXPECT_NE(other_op, base);
  EXPECT_NE(other_leaf, base);
  EXPECT_NE(fewer_args, base);
  EXPECT_NE(other_function, base);
  EXPECT_NE(parameter_expr(ParameterId{1}), parameter_expr(ParameterId{2}));
  EXPECT_NE(constant_expr(1), parameter_expr(ParameterId{1}));
  // Leaves compare by kind and by payload, so two Time leaves are equal while Time and Temperature
  // are not.
  EXPECT_EQ(Expr(Expr::Time{}), Expr(Expr::Time{}));
  EXPECT_NE(Expr(Expr::Time{}), Expr(Expr::Temperature{}));
}

TEST(ExprTest, ANodeCanTakeOverItsOwnOperand) {
  Expr expr = unary_expr(UnaryOp::Negate, binary_expr(BinaryOp::Add, constant_expr(1), Expr(Expr::Time{})));
  // Moves the Add subtree out of the Negate node, then assigns it back over the node that owned
  // it.
  Expr inner = std::move(*std::get<Expr::Unary>(expr.kind).operand);
  expr = std::move(inner);
  EXPECT_EQ(debug_text(expr), "Binary { op: Add, lhs: Constant(1.0), rhs: Time }");

  Expr again = unary_expr(UnaryOp::Negate, constant_expr(3));
  // Here the source is an operand owned by the target itself, so the test passes only if the
  // operand's value outlives the node being replaced.
  again = std::move(*std::get<Expr::Unary>(again.kind).operand);
  EXPECT_EQ(again, constant_expr(3));
}

// Far above the parser's bound of 256 levels: nothing here may recurse once per level.
TEST(ExprTest, VeryDeepTreesAreCopiedComparedPrintedCheckedAndDestroyed) {
  constexpr std::size_t height = 200000;
  Expr deep = negation_chain(height, 4);
  Expr copy = deep;
  EXPECT_EQ(copy, deep);
  // The two chains differ only in the leaf at the bottom, so equality has to walk the full height
  // before it can tell them apart.
  EXPECT_NE(copy, negation_chain(height, 3));

  const std::string opening = "Unary { op: Negate, operand: ";
  const std::string leaf = "Parameter(ParameterId(4))";
  std::string text = debug_text(deep);
  // The opening text is 29 characters and each level closes with the 2 characters " }", so the
  // length is 200000 * 31 + 25 = 6200025.
  ASSERT_EQ(text.size(), height * (opening.size() + 2) + leaf.size());
  EXPECT_EQ(text.compare(0, opening.size(), opening), 0);
  // All openings come first, back to back, so the leaf starts at offset height * 29.
  EXPECT_EQ(text.compare(height * opening.size(), leaf.size(), leaf), 0);
  EXPECT_EQ(text.find_first_not_of(" }", height * opening.size() + leaf.size()), std::string::npos);

  ModelGraph graph;
  // The graph defines only parameter 0, so the read of parameter 4 at the bottom of the chain must
  // be reported.
  graph.parameters.push_back(Parameter{ParameterId{0}, "k", std::nullopt, std::move(copy), {}});
  EXPECT_EQ(check_model_graph(graph), std::vector<std::string>{"parameter `k` reads unknown parameter 4"});
}

}  // namespace
}  // namespace ovm::ir
