#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovm::sema {

// Every block kind, so that code names a kind by an enumerator and a misspelt one fails to
// compile; its value is the kind's place in the block table.
enum class BlockKind : std::uint8_t {
#define OVM_BLOCK_KIND(name, keyword) name,
#include "sema/schema/block_kinds.def"
#undef OVM_BLOCK_KIND
};

// The keywords in upper case, in enumerator order.
inline constexpr auto block_kind_keywords = std::to_array<std::string_view>({
#define OVM_BLOCK_KIND(name, keyword) keyword,
#include "sema/schema/block_kinds.def"
#undef OVM_BLOCK_KIND
});

constexpr std::string_view keyword_of(BlockKind kind) {
  return block_kind_keywords[static_cast<std::size_t>(kind)];
}

}  // namespace ovm::sema
