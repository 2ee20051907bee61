#pragma once

#include <optional>
#include <string>

#include "ir/graph/graph_expressions.hpp"
#include "ir/graph/graph_ids.hpp"

namespace ovm::ir {

// A named value that expressions read. Lookups go by (owner, name), so one name can serve
// several blocks and the model as a whole.
struct Parameter {
  ParameterId id;
  std::string name;
  std::optional<std::string> owner;  // the declaring RESERVOIR or PROCESS block; absent for a model-wide one
  std::optional<Expr> value;         // absent when a backend supplies the value at run time
  // The base unit of the parameter's dimension: that of the unit its value is written with, or,
  // for an expression or a backend value, the one a statement reads it in. Absent for a plain
  // number and for a value only expressions read, whose results column is in unit "1".
  std::optional<std::string> unit;

  friend bool operator==(const Parameter&, const Parameter&) = default;
};

}  // namespace ovm::ir
