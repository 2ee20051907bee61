#pragma once

#include <span>
#include <string_view>

#include "sema/read/line_value.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// A MODEL `until` condition the run can use: `time` or a reservoir quantity compared with a
// number, with a unit (written, or the UNITS default) of what the quantity measures.
void check_until(ValidationContext& context, const syntax::ConditionBody& condition);

// What the pool line of `species` in the reservoir is measured in, by the unit lowering reads
// its amount in: one of the pool amount dimensions, or both when the reservoir has no such
// line, or one refused.
std::span<const std::string_view> pool_dimensions(const ValidationContext& context, std::string_view reservoir,
                                                  std::string_view species);
// The same of a reservoir block already found.
std::span<const std::string_view> pool_dimensions(const ValidationContext& context, const syntax::Block& reservoir,
                                                  std::string_view species);
// The first line of `species` in the reservoir, or null: the pool line pool_dimensions reads.
const syntax::Statement* pool_line(const syntax::Block& reservoir, std::string_view species);
// The same of a pool line already read (read_line_value) in the named reservoir.
std::span<const std::string_view> line_dimensions(const ValidationContext& context, std::string_view reservoir,
                                                  const LineReading& reading);

}  // namespace ovm::sema
