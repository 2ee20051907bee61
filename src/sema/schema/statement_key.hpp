#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovm::sema {

// Every statement key of every block kind, so that code names a key by an enumerator and a
// misspelt one fails to compile. A key means one word across all kinds (`mode`, `extent`).
enum class Key : std::uint8_t {
#define OVM_STATEMENT_KEY(name, text) name,
#include "sema/schema/statement_keys.def"
#undef OVM_STATEMENT_KEY
};

// Each key as it is written, in enumerator order.
inline constexpr auto key_texts = std::to_array<std::string_view>({
#define OVM_STATEMENT_KEY(name, text) text,
#include "sema/schema/statement_keys.def"
#undef OVM_STATEMENT_KEY
});

constexpr std::string_view key_text(Key key) { return key_texts[static_cast<std::size_t>(key)]; }

}  // namespace ovm::sema
