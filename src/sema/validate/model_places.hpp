#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "sema/resolve/resolution.hpp"
#include "syntax/tree.hpp"
#include "syntax/value.hpp"

namespace ovm::sema {

// The names of the model's reservoirs, in file order.
std::vector<std::string_view> named_reservoirs(const syntax::ParseOutput& tree, const Resolution& resolution);

// A reservoir a process acts in, with the value that names it: null for the model's only
// reservoir, where a process that names none acts.
struct ProcessPlace {
  std::string_view reservoir;
  const syntax::Value* named_by = nullptr;
};

// The reservoirs a PROCESS of a known type acts in, as the run takes them: a mixing's source
// reservoirs and its product; any other process's `location`, `from` and `into` (the last
// statement of each), or the model's only reservoir when it names none. Of the names written,
// only those of `reservoirs` (the model's) count: lowering drops the others. A process of no
// known type is not lowered and acts nowhere.
std::vector<ProcessPlace> process_places(const syntax::Block& process,
                                         const std::unordered_set<std::string_view>& reservoirs);

}  // namespace ovm::sema
