#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "diagnostics/span.hpp"
#include "sema/names/name_index.hpp"
#include "sema/schema/variant_table.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// What the checks of one block remember from statement to statement; dropped with the block.
struct BlockState {
  std::optional<std::string_view> scope;                 // the block's name: whose local parameters it sees
  const VariantSpec* variant = nullptr;                  // the process type or rate law the block names
  // The kind's properties that statements were found for, by place in its list: a bit each,
  // so that keeping them allocates nothing.
  std::uint64_t present_properties = 0;
  // Each exclusive group met, with the key span of its first statement, in a room of fixed size:
  // a kind has few groups.
  struct GroupSpan {
    std::string_view group;
    diagnostics::Span first_key;
  };
  static constexpr std::size_t group_room = 4;
  std::array<GroupSpan, group_room> groups{};
  std::size_t group_count = 0;
  // The block's statements, for the first of a property written twice.
  std::span<const syntax::Statement> statements;
  // The properties resolution found for them, one per statement; none when it found none.
  std::span<const std::uint8_t> properties;
  // The species and delta lines met, each key once, found by its text; in a STANDARD block, the
  // statements met, each standard once, found by the name they give. By position, in the order met.
  const syntax::Statement& line(std::size_t at) const {
    return at < lines_walked ? *first_lines_[at] : *more_lines_[at - lines_walked];
  }

  // The first line met for which `is_match(position)` holds, of those under this hash.
  template <class IsMatch>
  std::optional<std::size_t> find_line(std::uint32_t hash, IsMatch is_match) const {
    if (line_count_ > lines_walked) return line_index_.find(hash, is_match);
    for (std::size_t at = 0; at < line_count_; ++at) {
      if (is_match(at)) return at;
    }
    return std::nullopt;
  }

  // Records a line no earlier one matches.
  void add_line(std::uint32_t hash, const syntax::Statement& statement) {
    if (line_count_ < lines_walked) {
      line_hashes_[line_count_] = hash;
      first_lines_[line_count_++] = &statement;
      return;
    }
    // The walk ends here: the lines met so far go into the index, and every later one with them.
    if (line_count_ == lines_walked) {
      for (std::size_t at = 0; at < lines_walked; ++at) line_index_.add(line_hashes_[at], at);
      // At most one line a statement, in one allocation, made only by a block of many lines.
      more_lines_.reserve(statements.size() - lines_walked);
    }
    line_index_.add(hash, line_count_++);
    more_lines_.push_back(&statement);
  }

 private:
  // Most blocks hold a few lines, for which a walk costs less than an index of them, and which
  // are kept in place rather than in an allocation of their own.
  static constexpr std::size_t lines_walked = 8;
  std::size_t line_count_ = 0;
  std::array<std::uint32_t, lines_walked> line_hashes_;  // by position, until the index is built
  std::array<const syntax::Statement*, lines_walked> first_lines_;
  std::vector<const syntax::Statement*> more_lines_;  // the lines after those
  NameIndex line_index_;  // kept once the block has more lines than a walk over them reads fast
};

}  // namespace ovm::sema
