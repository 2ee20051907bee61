#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ovm::sema {

// The conformance level a check claims; every block kind belongs to one.
enum class Profile : std::uint8_t { Core = 0, Identification = 1, Extended = 2 };

// Each profile with the form messages show and the name `--profile` takes, in enum order.
struct ProfileDef {
  Profile profile;
  std::string_view title;
  std::string_view option_name;
};
inline constexpr auto profile_table = std::to_array<ProfileDef>({
    {Profile::Core, "Core", "core"},
    {Profile::Identification, "Identification", "identification"},
    {Profile::Extended, "Extended", "extended"},
});

// "Core", "Identification", "Extended": the form messages show.
std::string_view as_str(Profile profile);

// "core", "identification", "extended": the value of `--profile` that selects the profile.
std::string_view option_name(Profile profile);

// Core kinds are admitted under every profile; any other kind only under its own profile, so
// the extended profile does not admit the identification kinds, nor the converse.
constexpr bool admits(Profile selected, Profile kind) { return kind == Profile::Core || kind == selected; }

// The command-line names "core", "identification", "extended", byte for byte.
std::optional<Profile> parse_profile_name(std::string_view name);

}  // namespace ovm::sema
