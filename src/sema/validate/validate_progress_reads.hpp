#pragma once

#include <optional>

#include "sema/resolve/resolution.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// Warns (OV306) at each statement, or block header, whose field the run does not read under the
// model's progress, as the table `unread_by_progress` names them: the model advances by extent
// when its MODEL block says so, and by time otherwise. A model without a MODEL block runs
// nothing; only what no run reads is warned of there.
class ProgressReads {
 public:
  ProgressReads(const syntax::ParseOutput& tree, const Resolution& resolution);
  // Warns of the fields of one block of a known kind.
  void check_block(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block) const;

 private:
  std::optional<bool> by_extent_;  // none without a MODEL block
};

}  // namespace ovm::sema
