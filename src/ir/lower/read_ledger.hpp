#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "diagnostics/span.hpp"
#include "syntax/tree.hpp"
#include "syntax/unit_expr.hpp"
#include "syntax/value.hpp"

namespace ovm::ir {

// What lowering took of the tree: one bit per source byte, set where a statement, a value or a
// unit it used starts. Every part of the tree starts at a byte of its own (a statement at its
// key, values and units after it), so a bit names one part, and a source of any size costs an
// eighth of its bytes. Readers mark a part only once they have made something of it: a part
// read and then dropped stays unread.
class ReadLedger {
 public:
  explicit ReadLedger(std::size_t source_size = 0) : bits_((source_size + 64) / 64) {}

  void mark(const diagnostics::Span& span) {
    std::size_t word = span.start / 64;
    if (word < bits_.size()) bits_[word] |= std::uint64_t{1} << (span.start % 64);
  }
  void mark(const syntax::Statement& statement) { mark(statement.span); }
  void mark(const syntax::Value& value) { mark(value.span); }
  void mark(const syntax::UnitExpr* unit) {
    if (unit != nullptr) mark(unit->span);
  }
  // A statement and every part of its body, for a reader that takes the whole line.
  void mark_whole(const syntax::Statement& statement);

  bool was_read(const diagnostics::Span& span) const {
    std::size_t word = span.start / 64;
    return word < bits_.size() && (bits_[word] >> (span.start % 64) & 1) != 0;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

}  // namespace ovm::ir
