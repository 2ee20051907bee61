/*
 * Encodes the whole model graph, the root of the file, as one record whose fields delegate to the
 * per-section codecs of the other codec files. parse_model_graph is the entry point for text. It
 * runs the record reader inside read_json_document and returns either the filled graph or the
 * error that came back.
 */
#include "ir/codec/codec_model_graph.hpp"

#include "ir/codec/codec_backends.hpp"
#include "ir/codec/codec_header.hpp"
#include "ir/codec/codec_outputs.hpp"
#include "ir/codec/codec_parameter.hpp"
#include "ir/codec/codec_processes.hpp"
#include "ir/codec/codec_samples.hpp"
#include "ir/codec/codec_simulation.hpp"
#include "ir/codec/codec_substances.hpp"
#include "ir/json/json_fields.hpp"

namespace ovm::ir {
namespace {

// One and Many are shorthand: One is a single value through a write/read function pair, and Many
// is a list of such values.
template <auto write, auto read>
using One = JsonVia<write, read>;
template <auto write, auto read>
using Many = JsonList<JsonVia<write, read>>;

// The whole root has a record default, so neither form ever misses a member.
constexpr JsonPresence kept = JsonPresence::Defaulted;
// Each section uses the kept presence, so a file that omits a section reads it as ModelGraph's
// default. The C++ member requires_ is written under the key requires, and simulation and
// sampling_seconds may also be null.
constexpr auto graph_fields = json_fields<ModelGraph>("struct ModelGraph", {
    field<&ModelGraph::meta, One<serialize_meta, deserialize_meta>>("meta", kept),
    field<&ModelGraph::provenance, One<serialize_provenance, deserialize_provenance>>("provenance", kept),
    field<&ModelGraph::conditions, One<serialize_conditions, deserialize_conditions>>("conditions", kept),
    field<&ModelGraph::parameters, Many<serialize_parameter, deserialize_parameter>>("parameters", kept),
    field<&ModelGraph::species, Many<serialize_species, deserialize_species>>("species", kept),
    field<&ModelGraph::isotopes, Many<serialize_isotope_system, deserialize_isotope_system>>("isotopes", kept),
    field<&ModelGraph::reservoirs, Many<serialize_reservoir, deserialize_reservoir>>("reservoirs", kept),
    field<&ModelGraph::processes, Many<serialize_process, deserialize_process>>("processes", kept),
    field<&ModelGraph::samples, Many<serialize_sample, deserialize_sample>>("samples", kept),
    field<&ModelGraph::identifications, Many<serialize_identification, deserialize_identification>>(
        "identifications", kept),
    field<&ModelGraph::requires_, JsonList<JsonText>>("requires", kept),
    field<&ModelGraph::backends, Many<serialize_backend, deserialize_backend>>("backends", kept),
    field<&ModelGraph::simulation, JsonOrNull<One<serialize_simulation, deserialize_simulation>>>("simulation", kept),
    field<&ModelGraph::outputs, Many<serialize_output, deserialize_output>>("outputs", kept),
    field<&ModelGraph::sampling_seconds, JsonOrNull<JsonF64>>("sampling_seconds", kept),
    field<&ModelGraph::exports, Many<serialize_export, deserialize_export>>("exports", kept),
});

}  // namespace

void serialize_model_graph(const ModelGraph& graph, JsonWriter& w) { write_json_record<graph_fields>(w, graph); }

JsonStatus deserialize_model_graph(JsonInput in, ModelGraph& out) {
  // The reset gives omitted sections their defaults even when out held an earlier graph.
  out = ModelGraph{};
  return read_json_record<graph_fields>(in, out);
}

std::variant<ModelGraph, JsonError> parse_model_graph(std::string_view text) {
  ModelGraph graph;
  // The lambda fills the local graph, which is returned only when read_json_document reports no
  // error.
  if (auto error = read_json_document(text, [&](JsonInput in) { return deserialize_model_graph(in, graph); })) {
    return *error;
  }
  return graph;
}

}  // namespace ovm::ir
