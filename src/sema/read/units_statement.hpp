#pragma once

#include <optional>
#include <string_view>

#include "diagnostics/span.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The unit a UNITS statement names, as written, with where it is written.
struct NamedUnit {
  std::string_view text;
  diagnostics::Span span;
};

// A unit written after the key (umol/L, which is no value), else a first value that is a name
// (mg). Lowering takes its default from what this gives and the checks look the same text up,
// so a default the checks did not see cannot reach the model.
std::optional<NamedUnit> units_statement_unit(const syntax::Statement& statement);

}  // namespace ovm::sema
