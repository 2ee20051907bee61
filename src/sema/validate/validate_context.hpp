#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/diagnostic.hpp"
#include "sema/names/name_index.hpp"
#include "sema/names/scoped_name.hpp"
#include "sema/read/parameter_line.hpp"
#include "sema/read/unit_defaults.hpp"
#include "sema/resolve/symbol_table.hpp"
#include "sema/schema/isotope.hpp"
#include "syntax/expr.hpp"
#include "syntax/tree.hpp"
#include "syntax/unit_expr.hpp"

namespace ovm::sema {

// An isotope ratio an ISOTOPES block declares, with the standard its `standard` word names.
struct DeclaredRatio {
  IsotopeRatio ratio;
  std::optional<std::string> standard;
  std::string_view notation;  // as written, which is how lowering finds the isotope system
  diagnostics::Span span;     // of the ratio value
};

// The isotope pair a STANDARD statement gives its ratio for (`standard NIST979 0.11339 ratio
// 53Cr/52Cr`), when its `ratio` modifier names a well-formed one.
struct StandardPair {
  std::string_view standard;
  IsotopeRatio ratio;
  std::string_view notation;
};

// The facts of the whole model that block checks need, gathered before any block is checked,
// so that a fact counts wherever in the file it is written. Only `diagnostics`, the walk marks
// and the two last-checked texts below change once the checks run.
struct ValidationContext {
  diagnostics::Diagnostics diagnostics;
  std::vector<DeclaredRatio> ratios;                              // in file order; lookups take the first match
  // Slices of the source text.
  std::vector<std::string_view> standards;  // names of STANDARD `standard` statements
  std::vector<StandardPair> standard_pairs;  // in file order
  // Lookups run per statement, so each list has an index: the first position of each ratio by
  // element and numerator, and of each name.
  NameIndex ratio_index;
  NameIndex whole_ratio_index;  // the first position of each ratio, denominator included
  NameIndex standard_index;
  UnitDefaults unit_defaults;
  // The dimension of the pool default those give (pool_default_dimension), for each pool line
  // left to it.
  std::optional<std::string_view> pool_default;
  // Found by the owning block's name (none for PARAMETERS) and the parameter's name; a later
  // definition replaces an earlier one, as lowering reads them.
  std::vector<ParameterLine> parameter_definitions;
  NameIndex parameter_index;
  // Whether some block defines a parameter of its own: in a model where none does, a block's
  // names are looked up model-wide only.
  bool local_parameters = false;
  bool relative_mode = false;
  bool has_database = false;
  // The names of the mixing processes, sorted: few models have many, and a fractionation must
  // not name one.
  std::vector<std::string_view> mixing_processes;
  // The model and its names, for the few checks that look at another block (a stop condition
  // reads a reservoir's species line).
  const syntax::ParseOutput* tree = nullptr;
  const SymbolTable* symbols = nullptr;
  // Which parameters a walk through definitions has passed, by position: each walk takes a new
  // number, so a walk costs nothing for the parameters it does not pass, however many there are.
  std::vector<std::uint32_t> passed_in_walk;
  std::uint32_t walk = 0;
  // The last text each of two checks found nothing wrong with: a model writes the same ratio
  // and the same delta key on line after line, and the facts they are judged by stay as they
  // are, so the same text is fine again. The delta key's check depends on whether only the
  // model's standard counts as well.
  std::optional<std::string_view> well_formed_ratio;
  std::optional<std::pair<std::string_view, bool>> resolved_delta_key;
};

// Runs `check` with its findings put in `list` rather than the context's own: checks that run
// in one walk over the blocks keep their findings apart, to follow one another as if each check
// had walked the model alone. The diagnostics are sorted stably later, and of two of one code at
// one place the first is kept, so the order they are made in matters.
template <class Check>
void collect_into(ValidationContext& context, diagnostics::Diagnostics& list, Check check) {
  std::swap(context.diagnostics, list);
  check();
  std::swap(context.diagnostics, list);
}

}  // namespace ovm::sema
