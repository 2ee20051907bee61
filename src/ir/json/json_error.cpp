/*
 * Builds the wording of JSON reader errors: field, variant, type, value and length messages, and
 * the position suffix added to a message. Every name a message shows goes through `quoted`, so it
 * appears in backticks, cut by `input_quote` and with its control characters printed escaped.
 * Lists of expected names and element counts are turned into short English phrases, so callers
 * pass only the raw names and numbers.
 */
#include "ir/json/json_error.hpp"

#include "diagnostics/input_quote.hpp"
#include "diagnostics/terminal_text.hpp"

namespace ovm::ir {
namespace {

// A key or a variant name the file wrote, or one the reader expects: cut to its first bytes,
// and unescaped as it is, its controls print escaped.
std::string quoted(std::string_view name) {
  return "`" + diagnostics::escape_controls(diagnostics::input_quote(name)) + "`";
}

// Picks singular or plural by the count: 1 gives "1 element", 0 gives "0 elements", 3 gives "3
// elements".
std::string count_text(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " element" : " elements");
}

}  // namespace

std::string json_error_text(const JsonError& error) {
  return error.message + " at line " + std::to_string(error.line) + " column " + std::to_string(error.column);
}

std::string missing_field_message(std::string_view key) { return "missing field " + quoted(key); }

std::string duplicate_field_message(std::string_view key) { return "duplicate field " + quoted(key); }

std::string unknown_field_message(std::string_view key, std::span<const std::string_view> members) {
  // An empty member list has its own wording, so `json_name_list` is never reached with no names
  // from here.
  if (members.empty()) return "unknown field " + quoted(key) + ", there are no fields";
  return "unknown field " + quoted(key) + ", expected " + json_name_list(members);
}

std::string unknown_variant_message(std::string_view name, std::span<const std::string_view> variants) {
  if (variants.empty()) return "unknown variant " + quoted(name) + ", there are no variants";
  return "unknown variant " + quoted(name) + ", expected " + json_name_list(variants);
}

std::string invalid_type_message(std::string_view found, std::string_view expected) {
  return "invalid type: " + std::string(found) + ", expected " + std::string(expected);
}

std::string invalid_value_message(std::string_view found, std::string_view expected) {
  return "invalid value: " + std::string(found) + ", expected " + std::string(expected);
}

std::string invalid_length_message(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

// One name stands alone, two are joined by "or", and three or more follow "one of", as in "one of
// `a`, `b`, `c`".
std::string json_name_list(std::span<const std::string_view> names) {
  if (names.size() == 1) return quoted(names[0]);
  if (names.size() == 2) return quoted(names[0]) + " or " + quoted(names[1]);
  std::string list = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += ", ";
    list += quoted(names[i]);
  }
  return list;
}

// For example, ("a tuple", 2) gives "a tuple with 2 elements".
std::string with_elements_text(std::string_view expecting, std::size_t count) {
  return std::string(expecting) + " with " + count_text(count);
}

std::string elements_in_sequence_text(std::size_t count) { return count_text(count) + " in sequence"; }

}  // namespace ovm::ir
