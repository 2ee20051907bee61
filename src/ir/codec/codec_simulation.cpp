/*
 * Codecs for a simulation, its stop condition and the Subject a stop watches. A Subject is
 * internally tagged: its tag and its unsigned ids share one object. subject_ids lists each
 * variant's id keys; on write IdsOf gathers the ids into a fixed array of three, and on read
 * subject_of rebuilds the quantity from it. The output codec also uses the two subject-id
 * functions, with the same key tables, for a Variable's quantities.
 */
#include "ir/codec/codec_simulation.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "ir/codec/codec_substances.hpp"
#include "ir/json/json_enum.hpp"
#include "ir/json/json_fields.hpp"
#include "ir/json/json_record.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::ir {
namespace {

// The words of the language name the progress in the file too, in the enum's order.
constexpr auto& progress_names = sema::property_lists::progress_values;
// Listed in the same order as Comparison, like the other word tables here, because JsonWord pairs
// each word with the enum value at its position.
constexpr std::string_view comparison_names[] = {"less",          "less_equal", "greater",
                                                 "greater_equal", "equal",      "not_equal"};

// Files written before stops kept their value's kind leave it out.
constexpr auto stop_fields = json_fields<StopCondition>("struct StopCondition", {
    field<&StopCondition::subject, JsonVia<serialize_subject, deserialize_subject>>("subject"),
    field<&StopCondition::comparison, JsonWord<comparison_names>>("comparison"),
    field<&StopCondition::value, JsonF64>("value"),
    field<&StopCondition::value_kind, JsonIfSet<JsonWord<amount_kind_names>>>("value_kind"),
});

// Reservoirs and processes are lists of indexes. step_seconds and stop may be null, and progress
// is a word from the language's list.
constexpr auto simulation_fields = json_fields<Simulation>("struct Simulation", {
    field<&Simulation::name, JsonText>("name"),
    field<&Simulation::reservoirs, JsonList<JsonU32>>("reservoirs"),
    field<&Simulation::processes, JsonList<JsonU32>>("processes"),
    field<&Simulation::step_seconds, JsonOrNull<JsonF64>>("step_seconds"),
    field<&Simulation::progress, JsonWord<progress_names>>("progress"),
    field<&Simulation::stop, JsonOrNull<JsonVia<serialize_stop_condition, deserialize_stop_condition>>>("stop"),
});

constexpr JsonEnum subject_enum{"Subject", subject_variants};

// The ids of each quantity, by variant; a time has none.
constexpr JsonMember pair_ids[] = {{"reservoir"}, {"species"}};
constexpr JsonMember composition_ids[] = {{"reservoir"}, {"isotope"}};
constexpr JsonMember pool_composition_ids[] = {{"reservoir"}, {"species"}, {"isotope"}};
// Indexed by Subject variant. Time at 0 has no ids. Amount at 1, FractionRemaining at 4 and
// FractionReacted at 5 share reservoir and species. Composition at 2 takes reservoir and isotope,
// and PoolComposition at 3 takes all three. This order must match subject_variants and the switch
// in subject_of.
constexpr std::span<const JsonMember> subject_ids[] = {
    {}, pair_ids, composition_ids, pool_composition_ids, pair_ids, pair_ids,
};

using Ids = std::array<std::uint32_t, 3>;

// The ids of a quantity in the order of its members in `subject_ids`.
struct IdsOf {
  // Unused slots are zero. Writing reads only as many entries as the variant has keys, so for
  // Amount{3, 7} the array {3, 7, 0} writes reservoir 3 and species 7, and the zero never appears.
  Ids operator()(const Subject::Time&) const { return {}; }
  Ids operator()(const Subject::Amount& q) const { return {q.reservoir, q.species, 0}; }
  Ids operator()(const Subject::Composition& q) const { return {q.reservoir, q.isotope, 0}; }
  Ids operator()(const Subject::PoolComposition& q) const { return {q.reservoir, q.species, q.isotope}; }
  Ids operator()(const Subject::FractionRemaining& q) const { return {q.reservoir, q.species, 0}; }
  Ids operator()(const Subject::FractionReacted& q) const { return {q.reservoir, q.species, 0}; }
};

// This rebuilds the variant from the ids in key order. Index 0, or any index outside 1 to 5,
// yields Time.
Subject subject_of(std::size_t variant, const Ids& ids) {
  switch (variant) {
    case 1: return Subject{Subject::Amount{ids[0], ids[1]}};
    case 2: return Subject{Subject::Composition{ids[0], ids[1]}};
    case 3: return Subject{Subject::PoolComposition{ids[0], ids[1], ids[2]}};
    case 4: return Subject{Subject::FractionRemaining{ids[0], ids[1]}};
    case 5: return Subject{Subject::FractionReacted{ids[0], ids[1]}};
    default: return Subject{Subject::Time{}};
  }
}

}  // namespace

void serialize_simulation(const Simulation& simulation, JsonWriter& w) {
  write_json_record<simulation_fields>(w, simulation);
}

void serialize_stop_condition(const StopCondition& stop, JsonWriter& w) {
  write_json_record<stop_fields>(w, stop);
}

void serialize_subject(const Subject& subject, JsonWriter& w) {
  // The ids go straight into the tag's object with no content key, unlike the output codec, which
  // wraps them as content.
  json_begin_tagged(w, subject_variants[subject.kind.index()].name);
  serialize_subject_ids(subject, w);
  json_end_object(w);
}

void serialize_subject_ids(const Subject& subject, JsonWriter& w) {
  Ids ids = std::visit(IdsOf{}, subject.kind);
  std::span<const JsonMember> members = subject_ids[subject.kind.index()];
  // members[i] pairs with ids[i], so IdsOf's field order must match each key list.
  for (std::size_t i = 0; i < members.size(); ++i) json_member_unsigned(w, members[i].key, ids[i]);
}

JsonStatus deserialize_simulation(JsonInput in, Simulation& out) {
  out = Simulation{};
  return read_json_record<simulation_fields>(in, out);
}

JsonStatus deserialize_optional_simulation(JsonInput in, std::optional<Simulation>& out) {
  return read_optional(in, out, deserialize_simulation);
}

JsonStatus deserialize_stop_condition(JsonInput in, StopCondition& out) {
  out = StopCondition{};
  return read_json_record<stop_fields>(in, out);
}

JsonStatus deserialize_optional_stop_condition(JsonInput in, std::optional<StopCondition>& out) {
  return read_optional(in, out, deserialize_stop_condition);
}

JsonStatus deserialize_subject(JsonInput in, Subject& out) {
  std::size_t variant = 0;
  // true allows the array form here; the Variable reader in the output codec passes false.
  auto status = read_internally_tagged(in, subject_enum, variant, [&](std::size_t chosen, JsonInput members) {
    return deserialize_subject_ids(chosen, members, subject_enum.type_name, true, out);
  });
  if (status) return status;
  // Time has no ids to read, so out is set to Time here from the tag alone.
  if (variant == 0) out = Subject{Subject::Time{}};
  return std::nullopt;
}

JsonStatus deserialize_subject_ids(std::size_t variant, JsonInput in, std::string_view enum_name, bool array_form,
                                   Subject& out) {
  // Error messages name the variant under the enum name the caller passes, so the same ids read as
  // a Variable report Variable rather than Subject.
  std::string expecting =
      "struct variant " + std::string(enum_name) + "::" + std::string(subject_variants[variant].type_name);
  // array_form decides whether the ids may also arrive as a bare array in the order of the
  // variant's keys.
  JsonRecord record{expecting, subject_ids[variant], false, array_form};
  Ids ids{};
  // The member index names the slot, so the value for the variant's i-th key lands in ids[i], and
  // slots past the key list stay zero.
  auto status =
      read_record(in, record, [&](std::size_t member, JsonInput value) { return read_u32(value, ids[member]); });
  if (status) return status;
  out = subject_of(variant, ids);
  return std::nullopt;
}

JsonStatus deserialize_progress(JsonInput in, Progress& out) { return JsonWord<progress_names>::read(in, out); }

JsonStatus deserialize_comparison(JsonInput in, Comparison& out) { return JsonWord<comparison_names>::read(in, out); }

JsonStatus deserialize_amount_kind(JsonInput in, AmountKind& out) { return JsonWord<amount_kind_names>::read(in, out); }

}  // namespace ovm::ir
