#pragma once

#include <cstddef>
#include <string_view>

#include "sema/schema/property_schema.hpp"

namespace ovm::sema {

// The 0-based position of the main value of a statement keyed `key`: a named number's name and
// the second word of a two-word label stand in front of it (source Ocean 0.4, law file
// "x.law"); written with the one-word key (law_file "x.law") the property has no label word.
std::size_t main_value_index(const PropertySpec& property, std::string_view key);

}  // namespace ovm::sema
