#pragma once

#include <string_view>

#include "diagnostics/span.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// An isotope-ratio value must relate two isotopes of one element.
void check_ratio_elements(ValidationContext& context, std::string_view text, diagnostics::Span span);

// Lowering makes an isotope system of every ratio declaration: a ratio is declared once.
void check_ratio_declared_once(ValidationContext& context, const syntax::Statement& statement);

// A fractionation applies to an isotope system declared in ISOTOPES, found by the ratio as written.
void check_fractionation_isotope(ValidationContext& context, const syntax::Statement& statement);

// The standard an ISOTOPES ratio names must be one the run can find: declared in STANDARD, or
// for an absolute system in a model that names a DATABASE, left to the database.
void check_ratio_standard(ValidationContext& context, const syntax::ValuesBody& body);

// A delta line needs a declared ratio for its isotope and a standard to measure against.
// `model_standard_only`: the line is turned into a ratio as the model is lowered, so the
// standard cannot come from a database (a SAMPLE's composition).
void check_delta_composition(ValidationContext& context, const syntax::Statement& statement, bool model_standard_only);

}  // namespace ovm::sema
