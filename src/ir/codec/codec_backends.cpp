/*
 * Defines the JSON form of Backend and BackendExport records and of the BackendKind and
 * BackendMode enums. Compile-time field tables pair each struct member with its JSON key and
 * codec. The serialize and deserialize functions hand those tables to the generic record writer
 * and reader. Enum words come from kind_names and the shared PHREEQC mode list, and lists are read
 * element by element through the single-record readers.
 */
#include "ir/codec/codec_backends.hpp"

#include <string_view>

#include "ir/codec/codec_parameter.hpp"
#include "ir/json/json_enum.hpp"
#include "ir/json/json_fields.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::ir {
namespace {

// The variant names of `BackendKind`, in its order.
constexpr std::string_view kind_names[] = {"phreeqc"};
// The PHREEQC block's mode words name the enum's variants in the file too, in the enum's order.
constexpr auto& mode_names = sema::property_lists::backend_modes;

// Each entry pairs a member pointer with the codec that writes and reads it under the given key.
constexpr auto export_fields = json_fields<BackendExport>("struct BackendExport", {
    field<&BackendExport::column, JsonText>("column"),
    field<&BackendExport::parameter, ParameterIdCodec>("parameter"),
});

// `database` may be JSON null, and each export nests as a full BackendExport record through the
// export functions below.
constexpr auto backend_fields = json_fields<Backend>("struct Backend", {
    field<&Backend::name, JsonText>("name"),
    field<&Backend::kind, JsonWord<kind_names>>("kind"),
    field<&Backend::input_path, JsonPath>("input_path"),
    field<&Backend::database, JsonOrNull<JsonPath>>("database"),
    field<&Backend::mode, JsonWord<mode_names>>("mode"),
    field<&Backend::exports, JsonList<JsonVia<serialize_backend_export, deserialize_backend_export>>>("exports"),
});

}  // namespace

void serialize_backend(const Backend& backend, JsonWriter& w) { write_json_record<backend_fields>(w, backend); }

void serialize_backend_export(const BackendExport& backend_export, JsonWriter& w) {
  write_json_record<export_fields>(w, backend_export);
}

// Writes the word at the enum's index in kind_names.
void serialize_backend_kind(BackendKind kind, JsonWriter& w) { JsonWord<kind_names>::write(w, kind); }

void serialize_backend_mode(BackendMode mode, JsonWriter& w) { JsonWord<mode_names>::write(w, mode); }

JsonStatus deserialize_backend(JsonInput in, Backend& out) {
  // Resets `out` first so nothing from its previous value is carried into the result.
  out = Backend{};
  return read_json_record<backend_fields>(in, out);
}

JsonStatus deserialize_backend_list(JsonInput in, std::vector<Backend>& out) {
  // Reads a JSON list, each element through deserialize_backend.
  return read_list(in, out, deserialize_backend);
}

JsonStatus deserialize_backend_export(JsonInput in, BackendExport& out) {
  out = BackendExport{};
  return read_json_record<export_fields>(in, out);
}

JsonStatus deserialize_backend_export_list(JsonInput in, std::vector<BackendExport>& out) {
  return read_list(in, out, deserialize_backend_export);
}

// Maps a word to the variant at the same index in kind_names.
JsonStatus deserialize_backend_kind(JsonInput in, BackendKind& out) { return read_enum(in, kind_names, out); }

JsonStatus deserialize_backend_mode(JsonInput in, BackendMode& out) { return read_enum(in, mode_names, out); }

}  // namespace ovm::ir
