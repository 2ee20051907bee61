/*
 * Reads and writes fractionations, their factors and kinetic rate laws. A factor is adjacently
 * tagged, a tag plus an optional content value. A rate law is internally tagged, its fields
 * sitting beside the tag in one object. Serializers look names up in the variant tables by
 * kind.index(), and readers switch on the chosen index, so both tables must follow the order of
 * their C++ variant's alternatives. Expressions inside laws and factors go through the expression
 * codec.
 */
#include "ir/codec/codec_kinetics.hpp"

#include <type_traits>

#include "ir/codec/codec_expr.hpp"
#include "ir/json/json_fields.hpp"
#include "ir/json/json_tagged.hpp"

namespace ovm::ir {
namespace {

// Constant, Law, Table and Database follow FractionationFactor's alternatives. The false on
// Database means its tag carries no content.
constexpr JsonVariant factor_variants[] = {
    {"constant", "Constant"}, {"law", "Law"}, {"table", "Table"}, {"database", "Database", false}};
constexpr JsonEnum factor_enum{"FractionationFactor", factor_variants};
using Table = FractionationFactor::Table;
// The content of the table variant is an object only.
constexpr auto table_fields = json_fields<Table>("struct variant FractionationFactor::Table", {
    field<&Table::path, JsonPath>("path"),
}, false, false);

constexpr auto fractionation_fields = json_fields<Fractionation>("struct Fractionation", {
    field<&Fractionation::isotope, JsonU32>("isotope"),
    field<&Fractionation::factor, JsonVia<serialize_fractionation_factor, deserialize_fractionation_factor>>("factor"),
    field<&Fractionation::phase_permil, JsonOrNull<JsonF64>>("phase_permil"),
});

constexpr auto kinetics_fields = json_fields<Kinetics>("struct Kinetics", {
    field<&Kinetics::rate, JsonVia<serialize_rate_law, deserialize_rate_law>>("rate"),
});

// The order follows RateLaw's alternatives: read_law_members maps 0 to 2 by index and sends every
// other index to Monod.
constexpr JsonVariant law_variants[] = {
    {"zero_order", "ZeroOrder"}, {"first_order", "FirstOrder"}, {"second_order", "SecondOrder"}, {"monod", "Monod"}};
constexpr JsonEnum law_enum{"RateLaw", law_variants};
using ZeroOrder = RateLaw::ZeroOrder;
using FirstOrder = RateLaw::FirstOrder;
using SecondOrder = RateLaw::SecondOrder;
using Monod = RateLaw::Monod;
constexpr auto zero_order_fields = json_fields<ZeroOrder>("struct variant RateLaw::ZeroOrder", {
    field<&ZeroOrder::constant, ExprCodec>("constant"),
});
constexpr auto first_order_fields = json_fields<FirstOrder>("struct variant RateLaw::FirstOrder", {
    field<&FirstOrder::constant, ExprCodec>("constant"),
});
constexpr auto second_order_fields = json_fields<SecondOrder>("struct variant RateLaw::SecondOrder", {
    field<&SecondOrder::constant, ExprCodec>("constant"),
});
constexpr auto monod_fields = json_fields<Monod>("struct variant RateLaw::Monod", {
    field<&Monod::constant, ExprCodec>("constant"),
    field<&Monod::half_saturation, ExprCodec>("half_saturation"),
});

// The fields of each law, found by its type.
constexpr const auto& fields_of(std::type_identity<ZeroOrder>) { return zero_order_fields; }
constexpr const auto& fields_of(std::type_identity<FirstOrder>) { return first_order_fields; }
constexpr const auto& fields_of(std::type_identity<SecondOrder>) { return second_order_fields; }
constexpr const auto& fields_of(std::type_identity<Monod>) { return monod_fields; }

// A Constant is a bare number, a Law a bare expression, and a Table an object holding its path.
// Index 2, or any higher index, falls through to Table; Database is set by the caller from the tag
// alone.
JsonStatus read_factor_content(std::size_t variant, JsonInput in, FractionationFactor& out) {
  if (variant == 0) {
    FractionationFactor::Constant constant;
    // out.kind is only assigned after the content reads without error, so a failed read leaves it
    // as it was.
    if (auto error = read_f64(in, constant.alpha)) return error;
    out.kind = constant;
    return std::nullopt;
  }
  if (variant == 1) {
    FractionationFactor::Law law;
    if (auto error = deserialize_expr(in, law.expr)) return error;
    out.kind = std::move(law);
    return std::nullopt;
  }
  Table table;
  if (auto error = read_json_record<table_fields>(in, table)) return error;
  out.kind = std::move(table);
  return std::nullopt;
}

// The law is built in a local and moved into out only on success. The field table is picked at
// compile time by the law's type through fields_of.
template <class Law>
JsonStatus read_law(JsonInput members, RateLaw& out) {
  Law law;
  if (auto error = read_json_record<fields_of(std::type_identity<Law>{})>(members, law)) return error;
  out.kind = std::move(law);
  return std::nullopt;
}

// A law's members lie in the text after its tag, or in the kept rest of its tagged value.
JsonStatus read_law_members(std::size_t variant, JsonInput members, RateLaw& out) {
  switch (variant) {
    case 0: return read_law<ZeroOrder>(members, out);
    case 1: return read_law<FirstOrder>(members, out);
    case 2: return read_law<SecondOrder>(members, out);
    // Using default rather than case 3 means any index past SecondOrder reads as Monod.
    default: return read_law<Monod>(members, out);
  }
}

}  // namespace

void serialize_fractionation(const Fractionation& fractionation, JsonWriter& w) {
  write_json_record<fractionation_fields>(w, fractionation);
}

void serialize_fractionation_factor(const FractionationFactor& factor, JsonWriter& w) {
  // The tag is the name at the variant's index, so factor_variants must list the alternatives in
  // the same order.
  json_begin_tagged(w, factor_variants[factor.kind.index()].name);
  // Database writes only its tag and closes the object, with no content key. Every other kind
  // opens the content slot before writing its value.
  if (std::holds_alternative<FractionationFactor::Database>(factor.kind)) return json_end_object(w);
  json_content(w);
  if (const auto* constant = std::get_if<FractionationFactor::Constant>(&factor.kind)) {
    json_double(w, constant->alpha);
  } else if (const auto* law = std::get_if<FractionationFactor::Law>(&factor.kind)) {
    serialize_expr(law->expr, w);
  } else {
    // Constant, Law and Database are handled above, so the only alternative left here is Table.
    write_json_record<table_fields>(w, std::get<Table>(factor.kind));
  }
  json_end_object(w);
}

void serialize_kinetics(const Kinetics& kinetics, JsonWriter& w) { write_json_record<kinetics_fields>(w, kinetics); }

void serialize_rate_law(const RateLaw& law, JsonWriter& w) {
  json_begin_tagged(w, law_variants[law.kind.index()].name);
  // The law's fields are written into the object json_begin_tagged opened, beside the tag, using
  // the table fields_of selects for the active type.
  std::visit([&]<class Variant>(const Variant& variant) {
    write_json_members<fields_of(std::type_identity<Variant>{})>(w, variant);
  }, law.kind);
  json_end_object(w);
}

JsonStatus deserialize_fractionation(JsonInput in, Fractionation& out) {
  out = Fractionation{};
  return read_json_record<fractionation_fields>(in, out);
}

JsonStatus deserialize_fractionation_list(JsonInput in, std::vector<Fractionation>& out) {
  return read_list(in, out, deserialize_fractionation);
}

JsonStatus deserialize_fractionation_factor(JsonInput in, FractionationFactor& out) {
  std::size_t variant = 0;
  // variant receives the tag's index even for a variant that has no content to pass to the
  // callback.
  auto status = read_adjacently_tagged(in, factor_enum, variant, [&](std::size_t chosen, JsonInput content) {
    return read_factor_content(chosen, content, out);
  });
  if (status) return status;
  // read_factor_content has no Database case, so a tag without content becomes Database here, from
  // the tag alone.
  if (!factor_variants[variant].has_content) out.kind = FractionationFactor::Database{};
  return std::nullopt;
}

JsonStatus deserialize_kinetics(JsonInput in, Kinetics& out) {
  out = Kinetics{};
  return read_json_record<kinetics_fields>(in, out);
}

JsonStatus deserialize_optional_kinetics(JsonInput in, std::optional<Kinetics>& out) {
  return read_optional(in, out, deserialize_kinetics);
}

// Every law has at least one member, so unlike the factor no fix-up follows the tagged read.
JsonStatus deserialize_rate_law(JsonInput in, RateLaw& out) {
  std::size_t variant = 0;
  return read_internally_tagged(in, law_enum, variant, [&](std::size_t chosen, JsonInput members) {
    return read_law_members(chosen, members, out);
  });
}

}  // namespace ovm::ir
