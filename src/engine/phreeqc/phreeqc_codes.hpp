#pragma once

namespace ovm::engine {

// The codes of the errors of a PHREEQC backend run.
inline constexpr const char* backend_unavailable_code = "OV401";
inline constexpr const char* backend_failure_code = "OV402";
inline constexpr const char* backend_timeout_code = "OV403";
// The catalogue holds errors and warnings of specific conditions only: a warning PHREEQC
// itself wrote is passed on under a code text of the backend phase outside it, as the run's
// notes and factor warnings are.
inline constexpr const char* backend_warning_code = "OV405";

}  // namespace ovm::engine
