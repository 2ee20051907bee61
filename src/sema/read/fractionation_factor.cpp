#include "sema/read/fractionation_factor.hpp"

#include <algorithm>

#include "sema/read/tree_readers.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::sema {

bool states_fractionation_factor(const syntax::Statement& statement) {
  // The factor's properties are the one exclusive group of the kind; the two-word law file
  // is written with the key law, so it is found as well.
  return std::ranges::any_of(property_lists::fractionation_properties, [&](const PropertySpec& property) {
    return property.group == "mode" && key_is(statement, property.id);
  });
}

}  // namespace ovm::sema
