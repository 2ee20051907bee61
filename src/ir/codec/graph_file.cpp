/*
 * Converts model graphs to JSON text and back, and reports every failure as one alternative of
 * GraphFileError, which graph_file_error_text renders as text. Reading runs in three steps: parse,
 * then check the IR version, then check references with check_model_graph. It returns the error
 * from the first step that fails. Writing either builds the whole string or streams it through a
 * caller's sink.
 */
#include "ir/codec/graph_file.hpp"

#include "diagnostics/terminal_text.hpp"
#include "ir/codec/codec_model_graph.hpp"
#include "ir/graph/graph_check.hpp"

namespace ovm::ir {
namespace {

// The text before the first "." of a version, or all of it.
std::string_view major_part(std::string_view version) { return version.substr(0, version.find('.')); }

// Gives the number of messages, then one indented line per message. Control characters in the
// messages are escaped, so text taken from a file is never written raw to a terminal.
std::string dangling_text(const GraphDanglingReferences& error) {
  std::string text = "the graph has " + std::to_string(error.messages.size()) + " dangling reference(s):\n";
  // A message names what holds the reference, by a name the file gave it: one line each.
  for (const std::string& message : error.messages) text += "  " + diagnostics::escape_controls(message) + "\n";
  return text;
}

}  // namespace

std::string graph_file_error_text(const GraphFileError& error) {
  // The cases follow the alternative order of GraphFileError: encoding, reading, dangling
  // references, and otherwise a version mismatch.
  switch (error.index()) {
    case 0: return "encoding the graph: " + std::get<GraphEncodingError>(error).writer_error.message;
    case 1: return "reading the graph: " + json_error_text(std::get<GraphReadingError>(error).reader_error);
    case 2: return dangling_text(std::get<GraphDanglingReferences>(error));
    default:
      // For example, a file version of "3.1" read while lowered_ir_version is "2.4" gives
      // "intermediate representation 3.1, expected 2.x".
      return "intermediate representation " +
             diagnostics::escape_controls(std::get<GraphVersionMismatch>(error).ir_version) + ", expected " +
             std::string(major_part(lowered_ir_version)) + ".x";
  }
}

// Only the text before the first "." is compared. With lowered_ir_version "2.4", the version "2.9"
// is accepted and "3.0" is not. An empty version, or one that starts with ".", has an empty major
// part and is accepted.
bool accepts_ir_version(std::string_view ir_version) {
  std::string_view major = major_part(ir_version);
  return major.empty() || major == major_part(lowered_ir_version);
}

std::variant<std::string, GraphFileError> model_graph_to_json(const ModelGraph& graph) {
  JsonWriter w;
  serialize_model_graph(graph, w);
  auto done = json_finish(std::move(w));
  if (auto* error = std::get_if<JsonWriteError>(&done)) return GraphEncodingError{std::move(*error)};
  return std::get<std::string>(std::move(done));
}

std::variant<bool, GraphFileError> write_model_graph_json(const ModelGraph& graph,
                                                          const std::function<bool(std::string_view)>& put) {
  JsonWriter w;
  // The sink is set before serialization starts, so everything written goes through `put`.
  w.sink = put;
  serialize_model_graph(graph, w);
  bool taken = json_finish_to_sink(w);
  // An error recorded by the writer takes precedence over whatever json_finish_to_sink reported.
  if (w.error) return GraphEncodingError{std::move(*w.error)};
  return taken;
}

std::variant<ModelGraph, GraphFileError> read_model_graph(std::string_view text) {
  auto parsed = parse_model_graph(text);
  if (auto* error = std::get_if<JsonError>(&parsed)) return GraphReadingError{std::move(*error)};
  ModelGraph& graph = std::get<ModelGraph>(parsed);
  // The version is checked before the references, so a graph from another major version is
  // rejected for its version and not reported with dangling references.
  if (!accepts_ir_version(graph.provenance.ir_version)) return GraphVersionMismatch{graph.provenance.ir_version};
  std::vector<std::string> messages = check_model_graph(graph);
  if (!messages.empty()) return GraphDanglingReferences{std::move(messages)};
  return std::move(graph);
}

}  // namespace ovm::ir
