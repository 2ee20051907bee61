/*
 * Describes a kept JSON value the way an error message names what was found: its kind, and for a
 * scalar the value itself, quoted.
 */
#include "ir/json/json_kept.hpp"

#include "diagnostics/input_quote.hpp"
#include "diagnostics/number_text.hpp"
#include "ir/json/json_string.hpp"

namespace ovm::ir {

std::string json_found_text(const KeptValue& value) {
  switch (value.kind) {
    case JsonKind::Null: return "null";
    case JsonKind::Boolean: return value.boolean ? "boolean `true`" : "boolean `false`";
    case JsonKind::Unsigned:
    // An integer is quoted from its text as written in the document, not from a converted number,
    // so a value too large for any integer type still shows exactly.
    case JsonKind::Negative: return "integer `" + diagnostics::input_quote(value.number.text) + "`";
    case JsonKind::Float: {
      // The value read, with a point so that it shows as a fraction even when whole.
      std::string number = diagnostics::plain_decimal(value.number.value);
      // A whole value such as 3 comes back as "3", finds no point and becomes "3.0"; "2.5" already
      // has one and stays.
      if (number.find('.') == std::string::npos) number += ".0";
      return "floating point `" + number + "`";
    }
    case JsonKind::String: return "string " + diagnostics::input_quote(value.text, json_string_text);
    case JsonKind::Array: return "sequence";
    case JsonKind::Object: return "map";
  }
  // Reached only by a kind value that none of the cases names.
  return "map";
}

}  // namespace ovm::ir
