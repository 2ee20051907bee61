/*
 * Gives the JSON codecs for a model's header records: meta, conditions, provenance and database
 * references. Each one is a static field table that the shared record writer and reader walk. Each
 * reader first resets its target to a default-constructed value, so fields the file does not
 * supply keep their defaults rather than values left from an earlier read. Provenance reaches its
 * database list through the database reference codecs defined further down.
 */
#include "ir/codec/codec_header.hpp"

#include "ir/json/json_fields.hpp"

namespace ovm::ir {
namespace {

// Meta and Conditions have a record default: whatever the file leaves out stays absent.
constexpr auto meta_fields = json_fields<Meta>("struct Meta", {
    field<&Meta::title, JsonOrNull<JsonText>>("title", JsonPresence::Defaulted),
    field<&Meta::author, JsonOrNull<JsonText>>("author", JsonPresence::Defaulted),
    field<&Meta::date, JsonOrNull<JsonText>>("date", JsonPresence::Defaulted),
    field<&Meta::version, JsonOrNull<JsonText>>("version", JsonPresence::Defaulted),
    field<&Meta::language, JsonOrNull<JsonText>>("language", JsonPresence::Defaulted),
    field<&Meta::description, JsonOrNull<JsonText>>("description", JsonPresence::Defaulted),
    field<&Meta::license, JsonOrNull<JsonText>>("license", JsonPresence::Defaulted),
    field<&Meta::reference, JsonOrNull<JsonText>>("reference", JsonPresence::Defaulted),
}, true);

// Each condition is a number or null. Like Meta, this table is built with the trailing true
// argument that the other tables here lack.
constexpr auto conditions_fields = json_fields<Conditions>("struct Conditions", {
    field<&Conditions::temperature_k, JsonOrNull<JsonF64>>("temperature_k", JsonPresence::Defaulted),
    field<&Conditions::pressure_bar, JsonOrNull<JsonF64>>("pressure_bar", JsonPresence::Defaulted),
    field<&Conditions::ph, JsonOrNull<JsonF64>>("ph", JsonPresence::Defaulted),
    field<&Conditions::eh_mv, JsonOrNull<JsonF64>>("eh_mv", JsonPresence::Defaulted),
    field<&Conditions::ionic_strength, JsonOrNull<JsonF64>>("ionic_strength", JsonPresence::Defaulted),
}, true);

// The file a database was resolved to is left out, key and all, when there is none.
constexpr auto database_fields = json_fields<DatabaseRef>("struct DatabaseRef", {
    field<&DatabaseRef::path, JsonPath>("path"),
    field<&DatabaseRef::resolved, JsonIfSet<JsonPath>>("resolved"),
    field<&DatabaseRef::sha256, JsonOrNull<JsonText>>("sha256"),
});

// Source path, source hash and generator may each be null, but ir_version is plain text with no
// null form. The database list goes through the reference codec pair.
constexpr auto provenance_fields = json_fields<Provenance>("struct Provenance", {
    field<&Provenance::source_path, JsonOrNull<JsonPath>>("source_path"),
    field<&Provenance::source_sha256, JsonOrNull<JsonText>>("source_sha256"),
    field<&Provenance::databases, JsonList<JsonVia<serialize_database_ref, deserialize_database_ref>>>("databases"),
    field<&Provenance::generator, JsonOrNull<JsonText>>("generator"),
    field<&Provenance::ir_version, JsonText>("ir_version"),
});

}  // namespace

// Each serializer hands the whole record to its table, and the table writes every field through
// that field's codec.
void serialize_meta(const Meta& meta, JsonWriter& w) { write_json_record<meta_fields>(w, meta); }

void serialize_provenance(const Provenance& provenance, JsonWriter& w) {
  write_json_record<provenance_fields>(w, provenance);
}

void serialize_database_ref(const DatabaseRef& database, JsonWriter& w) {
  write_json_record<database_fields>(w, database);
}

void serialize_conditions(const Conditions& conditions, JsonWriter& w) {
  write_json_record<conditions_fields>(w, conditions);
}

// The reset means a Meta reused across reads never keeps a title or other text that this file
// leaves out.
JsonStatus deserialize_meta(JsonInput in, Meta& out) {
  out = Meta{};
  return read_json_record<meta_fields>(in, out);
}

JsonStatus deserialize_provenance(JsonInput in, Provenance& out) {
  out = Provenance{};
  return read_json_record<provenance_fields>(in, out);
}

// Resetting here clears an earlier resolved path, which matters because that key may simply be
// absent from the file.
JsonStatus deserialize_database_ref(JsonInput in, DatabaseRef& out) {
  out = DatabaseRef{};
  return read_json_record<database_fields>(in, out);
}

JsonStatus deserialize_conditions(JsonInput in, Conditions& out) {
  out = Conditions{};
  return read_json_record<conditions_fields>(in, out);
}

}  // namespace ovm::ir
