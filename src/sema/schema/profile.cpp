/*
 * Translates profiles to their shown title and option name by indexing the profile table, and
 * option names back by scanning it.
 */
#include "sema/schema/profile.hpp"

namespace ovm::sema {
namespace {

// `definition` indexes by enum value, so each record must sit at its enum's position.
constexpr bool in_enum_order() {
  for (std::size_t i = 0; i < profile_table.size(); ++i) {
    if (static_cast<std::size_t>(profile_table[i].profile) != i) return false;
  }
  return true;
}
static_assert(in_enum_order(), "the profile table must follow the enum's order");

const ProfileDef& definition(Profile profile) {
  std::size_t at = static_cast<std::size_t>(profile);
  // An out-of-range value falls back to Core's record.
  return profile_table[at < profile_table.size() ? at : 0];
}

}  // namespace

std::string_view as_str(Profile profile) { return definition(profile).title; }

std::string_view option_name(Profile profile) { return definition(profile).option_name; }

std::optional<Profile> parse_profile_name(std::string_view name) {
  for (const ProfileDef& each : profile_table) {
    if (each.option_name == name) return each.profile;
  }
  return std::nullopt;
}

}  // namespace ovm::sema
