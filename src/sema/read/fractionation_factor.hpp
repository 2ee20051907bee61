#pragma once

#include "syntax/tree.hpp"

namespace ovm::sema {

// Whether a FRACTIONATION statement states the factor itself: alpha, epsilon, a law or a law
// file. A block that states none takes its factor from a database, which the checks then
// demand and lowering then records.
bool states_fractionation_factor(const syntax::Statement& statement);

}  // namespace ovm::sema
