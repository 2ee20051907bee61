#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ovm::sema {

// A list of known names shows at most this many; the rest are counted.
inline constexpr std::size_t names_listed_at_most = 10;

// The help line for a name the checks cannot find, chosen among the caller's candidates in
// the order offered (the earliest wins a tie): "did you mean `{}`?" with the closest candidate
// as written, when one lies within two edits ignoring case; otherwise the list of
// known_names_help; "nothing of that kind is declared" when there are none.
std::string unknown_name_help(std::string_view word, std::span<const std::string_view> candidates);

// "known: {}" with the candidates closest to the word (edits ignoring case; a tie in byte
// order), at most `names_listed_at_most` of them, and " and {} more" with the count of the others when
// there are others. Every help that lists known names says it this way.
std::string known_names_help(std::string_view word, std::span<const std::string_view> candidates);

// The candidate that `unknown_name_help` would propose, or none.
std::optional<std::string_view> closest_name(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace ovm::sema
