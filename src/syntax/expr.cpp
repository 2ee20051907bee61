/*
 * Maps the binary and comparison operators to their source spellings by indexing constant tables
 * with each enumerator's value. It also checks at compile time that the alternatives kind()
 * rebuilds by position sit at the places it expects.
 */
#include "syntax/expr.hpp"

#include "syntax/arena.hpp"

#include <array>
#include <type_traits>

namespace ovm::syntax {
namespace {

// Indexed by the enumerator's value, so the order must match the enums: Power = 4 gives "^",
// NotEqual = 5 gives "!=".
constexpr std::array<std::string_view, 5> binary_op_texts = {"+", "-", "*", "/", "^"};
constexpr std::array<std::string_view, 6> compare_op_texts = {"<", "<=", ">", ">=", "==", "!="};

}  // namespace

std::string_view as_str(SyntaxBinaryOp op) { return binary_op_texts[static_cast<std::size_t>(op)]; }

std::string_view as_str(CompareOp op) { return compare_op_texts[static_cast<std::size_t>(op)]; }

// kind() gives the views back by their place in Kind.
static_assert(std::is_same_v<std::variant_alternative_t<0, SyntaxExpr::Kind>, SyntaxExpr::Number> &&
              std::is_same_v<std::variant_alternative_t<2, SyntaxExpr::Kind>, SyntaxExpr::Ident> &&
              std::is_same_v<std::variant_alternative_t<4, SyntaxExpr::Kind>, SyntaxExpr::Call> &&
              std::is_same_v<std::variant_alternative_t<6, SyntaxExpr::Kind>, SyntaxExpr::Binary> &&
              std::is_same_v<std::variant_alternative_t<7, SyntaxExpr::Kind>, SyntaxExpr::Error>);

}  // namespace ovm::syntax
