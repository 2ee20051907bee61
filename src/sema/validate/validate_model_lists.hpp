#pragma once

#include <string_view>
#include <vector>

#include "sema/resolve/resolution.hpp"
#include "sema/schema/property_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The names a MODEL list of the key gives, as lowering reads them: the last statement of the
// key, when written as a list. Empty when there is none, and then the run takes every one.
std::vector<std::string_view> listed_names(const syntax::Block& model, Key key);

// A list of entities (MODEL `reservoirs`, `processes`) names each once, and names at least
// one: lowering keeps a name written twice twice, and reads an empty list as every entity.
void check_entity_list(ValidationContext& context, const PropertySpec& property, const syntax::Statement& statement,
                       const syntax::ListBody& list);

// A MODEL `reservoirs` list holds every reservoir a process the model applies acts in: the
// run changes the others all the same.
void check_listed_reservoirs(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution);

}  // namespace ovm::sema
