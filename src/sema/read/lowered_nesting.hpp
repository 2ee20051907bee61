#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "syntax/expr.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// How many arrays and objects a syntax expression opens in the lowered-model file once
// lowered as it stands, counted as the file's reader counts them.
std::uint32_t lowered_nesting(const syntax::SyntaxExpr& expr);

// The same for an assigned value, after the unit written after it converts it: a number (or a
// named constant) under any minus signs is converted in place, anything else gains one
// operator for the unit's factor and one for its offset.
std::uint32_t assigned_nesting(const syntax::AssignmentBody& assignment);

// The nesting of an inline law's value: `epsilon` and `1000ln_alpha` lower into alpha around it.
std::uint32_t law_nesting(std::string_view target, const syntax::AssignmentBody& assignment);

// Whether a value of this nesting, at `depth` open levels of the file, stays readable.
bool fits_lowered_file(std::uint32_t depth, std::uint32_t nesting);

}  // namespace ovm::sema
