/*
 * Builds the step-limit error from its catalogue code and a fixed message.
 */
#include "engine/base/engine_error.hpp"

#include "engine/base/run_codes.hpp"

namespace ovm::engine {

EngineError step_limit_error() {
  return EngineError{step_limit_code, "the stopping condition was not reached within a million steps"};
}

}  // namespace ovm::engine
