/*
 * Codecs for processes and the variants of their kind. A ProcessKind is internally tagged: the tag
 * and the chosen variant's fields share one object. On write, fields_of selects the field table by
 * type; on read, read_kind_members maps the tag's index to a type. Mechanism, context and regime
 * are written as words from name tables. A process's extent, fractionations and kinetics go
 * through their own codecs.
 */
#include "ir/codec/codec_processes.hpp"

#include <type_traits>

#include "ir/codec/codec_expr.hpp"
#include "ir/codec/codec_kinetics.hpp"
#include "ir/codec/codec_parameter.hpp"
#include "ir/graph/enum_words.hpp"
#include "ir/json/json_enum.hpp"
#include "ir/json/json_fields.hpp"
#include "ir/json/json_tagged.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::ir {
namespace {

// The words of the language name these enums in the file too, in the enums' order.
constexpr auto& context_names = sema::property_lists::process_contexts;
constexpr auto& regime_names = sema::property_lists::process_regimes;

// The order must match ProcessKind's alternatives. Serializing looks the tag up by kind.index(),
// and read_kind_members maps indexes 0 to 3 to Transfer through Uptake and every other index to
// Exchange.
constexpr JsonVariant kind_variants[] = {{"transfer", "Transfer"},
                                         {"mixing", "Mixing"},
                                         {"adsorption", "Adsorption"},
                                         {"uptake", "Uptake"},
                                         {"exchange", "Exchange"}};
constexpr JsonEnum kind_enum{"ProcessKind", kind_variants};

using Transfer = ProcessKind::Transfer;
using Mixing = ProcessKind::Mixing;
using Adsorption = ProcessKind::Adsorption;
using Uptake = ProcessKind::Uptake;
using Exchange = ProcessKind::Exchange;

// A mixing source pairs a reservoir index with a fraction, and the fraction is whatever number the
// f64 rule accepts.
constexpr auto source_fields = json_fields<MixingSource>("struct MixingSource", {
    field<&MixingSource::reservoir, JsonU32>("reservoir"),
    field<&MixingSource::fraction, JsonF64>("fraction"),
});

// Reactant and product are unsigned indexes. The mode is a mechanism word written as a unit
// variant.
constexpr auto transfer_fields = json_fields<Transfer>("struct variant ProcessKind::Transfer", {
    field<&Transfer::reactant, JsonU32>("reactant"),
    field<&Transfer::product, JsonU32>("product"),
    field<&Transfer::mode, JsonVia<serialize_mechanism, deserialize_mechanism>>("mode"),
});
constexpr auto mixing_fields = json_fields<Mixing>("struct variant ProcessKind::Mixing", {
    field<&Mixing::sources, JsonList<JsonVia<serialize_mixing_source, deserialize_mixing_source>>>("sources"),
    field<&Mixing::product, JsonU32>("product"),
});
// Adsorption and Uptake have the same fields, so only the tag tells them apart in the file.
constexpr auto adsorption_fields = json_fields<Adsorption>("struct variant ProcessKind::Adsorption", {
    field<&Adsorption::reactant, JsonU32>("reactant"),
    field<&Adsorption::sorbent, JsonU32>("sorbent"),
});
constexpr auto uptake_fields = json_fields<Uptake>("struct variant ProcessKind::Uptake", {
    field<&Uptake::reactant, JsonU32>("reactant"),
    field<&Uptake::sorbent, JsonU32>("sorbent"),
});
constexpr auto exchange_fields = json_fields<Exchange>("struct variant ProcessKind::Exchange", {
    field<&Exchange::phase_a, JsonU32>("phase_a"),
    field<&Exchange::phase_b, JsonU32>("phase_b"),
});

// The fields of each variant, found by its type.
constexpr const auto& fields_of(std::type_identity<Transfer>) { return transfer_fields; }
constexpr const auto& fields_of(std::type_identity<Mixing>) { return mixing_fields; }
constexpr const auto& fields_of(std::type_identity<Adsorption>) { return adsorption_fields; }
constexpr const auto& fields_of(std::type_identity<Uptake>) { return uptake_fields; }
constexpr const auto& fields_of(std::type_identity<Exchange>) { return exchange_fields; }

// The variant is built apart and moved into out only after its record reads without error, so a
// failed read leaves out.kind unchanged.
template <class Variant>
JsonStatus read_variant(JsonInput members, ProcessKind& out) {
  Variant variant;
  if (auto error = read_json_record<fields_of(std::type_identity<Variant>{})>(members, variant)) return error;
  out.kind = std::move(variant);
  return std::nullopt;
}

JsonStatus read_kind_members(std::size_t variant, JsonInput members, ProcessKind& out) {
  switch (variant) {
    case 0: return read_variant<Transfer>(members, out);
    case 1: return read_variant<Mixing>(members, out);
    case 2: return read_variant<Adsorption>(members, out);
    case 3: return read_variant<Uptake>(members, out);
    default: return read_variant<Exchange>(members, out);
  }
}

// Location, from and into are optional indexes written as null when absent, and extent is an
// optional expression. Context and regime are words from the language's tables, or null. Kinetics
// may be null, and parameters is a list of parameter ids.
constexpr auto process_fields = json_fields<Process>("struct Process", {
    field<&Process::id, JsonU32>("id"),
    field<&Process::name, JsonText>("name"),
    field<&Process::kind, JsonVia<serialize_process_kind, deserialize_process_kind>>("kind"),
    field<&Process::location, JsonOrNull<JsonU32>>("location"),
    field<&Process::from, JsonOrNull<JsonU32>>("from"),
    field<&Process::into, JsonOrNull<JsonU32>>("into"),
    field<&Process::extent, JsonOrNull<ExprCodec>>("extent"),
    field<&Process::context, JsonOrNull<JsonWord<context_names>>>("context"),
    field<&Process::regime, JsonOrNull<JsonWord<regime_names>>>("regime"),
    field<&Process::fractionations,
          JsonList<JsonVia<serialize_fractionation, deserialize_fractionation>>>("fractionations"),
    field<&Process::kinetics, JsonOrNull<JsonVia<serialize_kinetics, deserialize_kinetics>>>("kinetics"),
    field<&Process::parameters, ParameterIdList>("parameters"),
    field<&Process::open_system, JsonBool>("open_system"),
});

}  // namespace

void serialize_process(const Process& process, JsonWriter& w) { write_json_record<process_fields>(w, process); }

void serialize_process_kind(const ProcessKind& kind, JsonWriter& w) {
  json_begin_tagged(w, kind_variants[kind.kind.index()].name);
  // write_json_members is used rather than a whole record because the fields go into the object
  // json_begin_tagged already opened.
  std::visit([&]<class Variant>(const Variant& variant) {
    write_json_members<fields_of(std::type_identity<Variant>{})>(w, variant);
  }, kind.kind);
  json_end_object(w);
}

void serialize_mixing_source(const MixingSource& source, JsonWriter& w) {
  write_json_record<source_fields>(w, source);
}

void serialize_mechanism(Mechanism mechanism, JsonWriter& w) {
  // The enum's underlying value indexes mechanism_names, so the names must follow Mechanism's
  // order.
  json_unit_variant(w, mechanism_names[static_cast<std::size_t>(mechanism)]);
}

// An empty optional is written as null, the same form the context field takes inside a process
// record.
void serialize_context(const std::optional<Context>& context, JsonWriter& w) {
  JsonOrNull<JsonWord<context_names>>::write(w, context);
}

void serialize_regime(const std::optional<Regime>& regime, JsonWriter& w) {
  JsonOrNull<JsonWord<regime_names>>::write(w, regime);
}

JsonStatus deserialize_process(JsonInput in, Process& out) {
  out = Process{};
  return read_json_record<process_fields>(in, out);
}

JsonStatus deserialize_process_list(JsonInput in, std::vector<Process>& out) {
  return read_list(in, out, deserialize_process);
}

JsonStatus deserialize_process_kind(JsonInput in, ProcessKind& out) {
  std::size_t variant = 0;
  // variant is filled with the tag's index, and the callback turns that index and the remaining
  // members into the matching kind.
  return read_internally_tagged(in, kind_enum, variant, [&](std::size_t chosen, JsonInput members) {
    return read_kind_members(chosen, members, out);
  });
}

JsonStatus deserialize_mixing_source(JsonInput in, MixingSource& out) {
  out = MixingSource{};
  return read_json_record<source_fields>(in, out);
}

JsonStatus deserialize_mechanism(JsonInput in, Mechanism& out) {
  // read_enum maps the word back to its place in mechanism_names, the inverse of the index lookup
  // in serialize_mechanism.
  return read_enum(in, mechanism_names, out);
}

JsonStatus deserialize_context(JsonInput in, std::optional<Context>& out) {
  return JsonOrNull<JsonWord<context_names>>::read(in, out);
}

JsonStatus deserialize_regime(JsonInput in, std::optional<Regime>& out) {
  return JsonOrNull<JsonWord<regime_names>>::read(in, out);
}

}  // namespace ovm::ir
