#pragma once

#include <optional>
#include <string>
#include <variant>

#include "diagnostics/code.hpp"
#include "diagnostics/span.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// What a species line (`Cr(VI) 20 umol/kgw`) or a delta line (`delta53Cr 0.5`) says: one number
// or the name of a parameter, and the unit it is written in. The checks, name resolution and
// lowering all read a line through `read_line_value`, so that a line the checks accept is the
// line lowering reads.
struct LineValue {
  const syntax::Value* value = nullptr;  // a number, or an identifier naming a parameter
  // Written after the value, or as one unit word in front of a number (`delta53Cr permil 0.5`).
  std::optional<syntax::UnitExpr> unit;
};

// Why a line says no such thing: the finding its check reports.
struct LineRefusal {
  diagnostics::DiagnosticCode code;
  diagnostics::Span span;
  std::string label;
  std::string help;
};

using LineReading = std::variant<LineValue, LineRefusal>;

// Reads a statement keyed by a species or a delta symbol. The value it gives points into the
// statement, and lives as long as the tree.
LineReading read_line_value(const syntax::Statement& statement);

}  // namespace ovm::sema
