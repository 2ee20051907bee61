#include "sema/validate/validate_endpoints.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "sema/read/tree_readers.hpp"
#include "sema/schema/property_table.hpp"
#include "sema/validate/validate_reference_value.hpp"

namespace ovm::sema {
namespace {

constexpr auto endpoint_keys = std::to_array<Key>({Key::Reactant, Key::Product, Key::Sorbent, Key::PhaseA, Key::PhaseB});

// Whether a key is one of those, by the key's place.
constexpr auto endpoint_flags = [] {
  std::array<bool, key_texts.size()> flags{};
  for (Key key : endpoint_keys) flags[static_cast<std::size_t>(key)] = true;
  return flags;
}();

// The kind resolution looked the key's value up as.
std::string_view resolved_as(Key key) {
  for (const PropertySpec& property : property_lists::process_properties) {
    if (property.id == key && property.reference_kind) return *property.reference_kind;
  }
  return {};
}

}  // namespace

void check_process_endpoints(ValidationContext& context, const VariantSpec& variant, const ResolvedStatements& lines) {
  for (std::size_t at = 0; at < lines.statements.size(); ++at) {
    const syntax::Statement& statement = lines.statements[at];
    const std::optional<Key> resolved = lines.resolved_key(at);
    // Most of a process's lines are of a key its property says, and name no endpoint.
    if (resolved && !endpoint_flags[static_cast<std::size_t>(*resolved)]) continue;
    for (Key key : endpoint_keys) {
      if (!lines.key_is_at(at, key)) continue;
      // Most of a process's lines name no endpoint: the value is read only for those that do.
      const syntax::Value* first = first_value(statement);
      if (first == nullptr) break;
      if (!variant.counts_sources) {
        check_reference_value(context, *first, "Species", resolved_as(key));
      } else if (key == Key::Product) {
        // A mixing forms in a reservoir; its other endpoints are not read.
        check_reference_value(context, *first, "Reservoir", resolved_as(key));
      }
    }
  }
}

}  // namespace ovm::sema
