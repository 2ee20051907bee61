/*
 * Codecs for samples and identifications. Each record is a fixed field table that the shared
 * record helpers read and write, with the identification mode as a word from the IDENTIFY mode
 * list. Readers reset their target before reading, so fields the reader leaves alone hold
 * defaults, and list readers go through read_list.
 */
#include "ir/codec/codec_samples.hpp"

#include "ir/codec/codec_substances.hpp"
#include "ir/json/json_enum.hpp"
#include "ir/json/json_fields.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::ir {
namespace {

// The IDENTIFY block's mode words name the enum's variants in the file too, in the enum's order.
constexpr auto& mode_names = sema::property_lists::identify_modes;

// Compositions go through the substances codec's composition pair. Series is a plain list of
// numbers, and uncertainty, material and note may each be null.
constexpr auto sample_fields = json_fields<Sample>("struct Sample", {
    field<&Sample::id, JsonU32>("id"),
    field<&Sample::name, JsonText>("name"),
    field<&Sample::element, JsonText>("element"),
    field<&Sample::compositions, JsonList<JsonVia<serialize_composition, deserialize_composition>>>("compositions"),
    field<&Sample::series, JsonList<JsonF64>>("series"),
    field<&Sample::uncertainty_permil, JsonOrNull<JsonF64>>("uncertainty_permil"),
    field<&Sample::material, JsonOrNull<JsonText>>("material"),
    field<&Sample::note, JsonOrNull<JsonText>>("note"),
});

// Source and product are unsigned indexes. Context and regime are kept here as free text or null,
// not as the word tables the process codec uses. max_chain, tolerance_permil, top and extent may
// each be null.
constexpr auto identification_fields = json_fields<Identification>("struct Identification", {
    field<&Identification::name, JsonText>("name"),
    field<&Identification::source, JsonU32>("source"),
    field<&Identification::product, JsonU32>("product"),
    field<&Identification::mode, JsonWord<mode_names>>("mode"),
    field<&Identification::candidates, JsonList<JsonText>>("candidates"),
    field<&Identification::context, JsonOrNull<JsonText>>("context"),
    field<&Identification::regime, JsonOrNull<JsonText>>("regime"),
    field<&Identification::max_chain, JsonOrNull<JsonU32>>("max_chain"),
    field<&Identification::tolerance_permil, JsonOrNull<JsonF64>>("tolerance_permil"),
    field<&Identification::top, JsonOrNull<JsonU32>>("top"),
    field<&Identification::extent, JsonOrNull<JsonF64>>("extent"),
});

}  // namespace

void serialize_sample(const Sample& sample, JsonWriter& w) { write_json_record<sample_fields>(w, sample); }

void serialize_identification(const Identification& identification, JsonWriter& w) {
  write_json_record<identification_fields>(w, identification);
}

// The standalone mode writer uses the same JsonWord rule as the mode field inside an
// identification, so both forms agree.
void serialize_identification_mode(IdentificationMode mode, JsonWriter& w) {
  JsonWord<mode_names>::write(w, mode);
}

JsonStatus deserialize_sample(JsonInput in, Sample& out) {
  out = Sample{};
  return read_json_record<sample_fields>(in, out);
}

JsonStatus deserialize_sample_list(JsonInput in, std::vector<Sample>& out) {
  return read_list(in, out, deserialize_sample);
}

JsonStatus deserialize_identification(JsonInput in, Identification& out) {
  out = Identification{};
  return read_json_record<identification_fields>(in, out);
}

JsonStatus deserialize_identification_list(JsonInput in, std::vector<Identification>& out) {
  return read_list(in, out, deserialize_identification);
}

// This reads from mode_names, the same list the mode field is written with, so a word written by
// either path reads back here.
JsonStatus deserialize_identification_mode(JsonInput in, IdentificationMode& out) {
  return read_enum(in, mode_names, out);
}

}  // namespace ovm::ir
