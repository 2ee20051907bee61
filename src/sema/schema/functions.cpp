/*
 * Finds a function's spec by scanning the function table for an exact name.
 */
#include "sema/schema/functions.hpp"

namespace ovm::sema {

const FunctionSpec* find_function(std::string_view name) {
  for (const FunctionSpec& function : function_table) {
    if (function.name == name) return &function;
  }
  return nullptr;
}

}  // namespace ovm::sema
