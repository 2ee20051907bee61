#include "engine/ovdb/ovdb_standards.hpp"

namespace ovm::engine {
namespace {

// The first standard of the ratio, or of the ratio and the name the model gave.
const DatabaseStandard* first_standard_for(const DatabaseSet& set, const ir::IsotopeSystem& system) {
  for (const DatabaseStandard& standard : set.standards) {
    if (standard.ratio != system.notation) continue;
    if (!system.standard_name || standard.name == *system.standard_name) return &standard;
  }
  return nullptr;
}

}  // namespace

std::vector<TakenStandard> fill_standards_from_databases(ir::ModelGraph& graph, const DatabaseSet& set) {
  std::vector<TakenStandard> taken;
  for (ir::IsotopeSystem& system : graph.isotopes) {
    if (system.standard) continue;
    const DatabaseStandard* standard = first_standard_for(set, system);
    if (standard == nullptr) continue;
    system.standard = ir::Standard{standard->name, standard->value, standard->uncertainty};
    taken.push_back(TakenStandard{system.notation, standard->source});
  }
  return taken;
}

}  // namespace ovm::engine
