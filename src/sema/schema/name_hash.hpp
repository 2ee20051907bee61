#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovm::sema {

// The places of a constant table's names, spread over slots by a hash of the name's size and a
// few of its bytes, so that a lookup compares with about one name instead of every name of its
// size. Unit names are looked up for most words of a model's lines.
template <std::size_t Slots>
struct NameHash {
  static_assert((Slots & (Slots - 1)) == 0, "slots are a power of two");
  static constexpr std::uint8_t empty = 0xFF;
  std::array<std::uint8_t, Slots> slots{};

  static constexpr std::size_t first_slot(std::string_view name) {
    auto byte = [](char c) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c)); };
    std::uint32_t key = static_cast<std::uint32_t>(name.size());
    if (!name.empty()) key = (key << 24) ^ (byte(name.front()) << 16) ^ (byte(name[name.size() / 2]) << 8) ^ byte(name.back());
    return static_cast<std::size_t>((key * 0x9E3779B1u) >> 24) & (Slots - 1);
  }

  // The place holding the name, by `holds(place)`, or `empty`: slots are read from the name's
  // first slot through the first empty one.
  template <class Holds>
  constexpr std::uint8_t find(std::string_view name, Holds holds) const {
    for (std::size_t slot = first_slot(name);; slot = (slot + 1) & (Slots - 1)) {
      std::uint8_t place = slots[slot];
      if (place == empty || holds(place)) return place;
    }
  }
};

// Built at compile time from `count` names, `name_of(i)` the i-th. A table filled past half
// stops the build.
template <std::size_t Slots, class NameOf>
constexpr NameHash<Slots> hash_names(std::size_t count, NameOf name_of) {
  NameHash<Slots> table;
  for (std::uint8_t& slot : table.slots) slot = NameHash<Slots>::empty;
  if (count * 2 > Slots || count >= NameHash<Slots>::empty) throw "the name hash needs more slots";
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t slot = NameHash<Slots>::first_slot(name_of(i));
    while (table.slots[slot] != NameHash<Slots>::empty) slot = (slot + 1) & (Slots - 1);
    table.slots[slot] = static_cast<std::uint8_t>(i);
  }
  return table;
}

}  // namespace ovm::sema
