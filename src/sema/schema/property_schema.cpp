/*
 * Gives each property type its display name, and each property the name that suggestions offer.
 */
#include "sema/schema/property_schema.hpp"

namespace ovm::sema {

std::string_view as_str(PropertyType type) {
  switch (type) {
    case PropertyType::Text: return "Text";
    case PropertyType::String: return "String";
    case PropertyType::Identifier: return "Identifier";
    case PropertyType::Number: return "Number";
    case PropertyType::Date: return "Date";
    case PropertyType::Version: return "Version";
    case PropertyType::Path: return "Path";
    case PropertyType::Ratio: return "Ratio";
    case PropertyType::Enum: return "Enum";
    case PropertyType::Species: return "Species";
    case PropertyType::None: return "";
  }
  // Reached only for a value outside the enumerators, which a cast can produce; it then reads as
  // empty, like None.
  return "";
}

std::string_view offered_name(const PropertySpec& property) { return property.label.value_or(property.key); }

}  // namespace ovm::sema
