/*
 * Maps the chemistry records of a model graph to JSON and back. Each plain record is described
 * once by a constexpr field table that both write_json_record and read_json_record walk, so the
 * member names and their order in a file follow that table. Extents and amounts are sum types. An
 * extent writes its tag beside its own members (internally tagged). An amount writes its tag and
 * then a single number as the separate content (adjacently tagged). Each record reader resets its
 * output to a default value before filling it, so a reused object keeps nothing from an earlier
 * read. The list readers feed the element readers through read_list.
 */
#include "ir/codec/codec_substances.hpp"

#include <type_traits>

#include "ir/codec/codec_parameter.hpp"
#include "ir/json/json_fields.hpp"
#include "ir/json/json_tagged.hpp"

namespace ovm::ir {
namespace {

// A species' element may be absent; it is written as null and read back from null.
constexpr auto species_fields = json_fields<Species>("struct Species", {
    field<&Species::id, JsonU32>("id"),
    field<&Species::formula, JsonText>("formula"),
    field<&Species::element, JsonOrNull<JsonText>>("element"),
});

// A standard's ratio is required, but its uncertainty may be null.
constexpr auto standard_fields = json_fields<Standard>("struct Standard", {
    field<&Standard::name, JsonText>("name"),
    field<&Standard::ratio, JsonF64>("ratio"),
    field<&Standard::uncertainty, JsonOrNull<JsonF64>>("uncertainty"),
});

// Its standard's name is left out when unset: files from before it was kept read as they did.
constexpr auto isotope_fields = json_fields<IsotopeSystem>("struct IsotopeSystem", {
    field<&IsotopeSystem::id, JsonU32>("id"),
    field<&IsotopeSystem::notation, JsonText>("notation"),
    field<&IsotopeSystem::element, JsonText>("element"),
    field<&IsotopeSystem::heavy_mass, JsonU16>("heavy_mass"),
    field<&IsotopeSystem::light_mass, JsonU16>("light_mass"),
    field<&IsotopeSystem::standard, JsonOrNull<JsonVia<serialize_standard, deserialize_standard>>>("standard"),
    field<&IsotopeSystem::relative, JsonBool>("relative"),
    field<&IsotopeSystem::standard_name, JsonIfSet<JsonText>>("standard_name", JsonPresence::Optional),
});

// CompositionCodec wraps the public functions, so the compositions of a pool are read and written
// through the same code as a single composition.
constexpr auto composition_fields = json_fields<Composition>("struct Composition", {
    field<&Composition::isotope, JsonU32>("isotope"),
    field<&Composition::ratio, JsonF64>("ratio"),
});
using CompositionCodec = JsonVia<serialize_composition, deserialize_composition>;

constexpr auto pool_delta_fields = json_fields<PoolDelta>("struct PoolDelta", {
    field<&PoolDelta::isotope, JsonU32>("isotope"),
    field<&PoolDelta::delta_permil, JsonF64>("delta_permil"),
});

// Its deltas are written only when there are some, so that files of models without them stay
// as they were.
constexpr auto pool_fields = json_fields<Pool>("struct Pool", {
    field<&Pool::species, JsonU32>("species"),
    field<&Pool::amount, JsonVia<serialize_amount, deserialize_amount>>("amount"),
    field<&Pool::compositions, JsonList<CompositionCodec>>("compositions"),
    field<&Pool::deltas, JsonIfAny<JsonVia<serialize_pool_delta, deserialize_pool_delta>>>("deltas"),
});

// A reservoir with no extent writes null in its place; its parameters use the shared id-list codec
// from the parameter codec.
constexpr auto reservoir_fields = json_fields<Reservoir>("struct Reservoir", {
    field<&Reservoir::id, JsonU32>("id"),
    field<&Reservoir::name, JsonText>("name"),
    field<&Reservoir::extent, JsonOrNull<JsonVia<serialize_extent, deserialize_extent>>>("extent"),
    field<&Reservoir::temperature_k, JsonOrNull<JsonF64>>("temperature_k"),
    field<&Reservoir::pools, JsonList<JsonVia<serialize_pool, deserialize_pool>>>("pools"),
    field<&Reservoir::parameters, ParameterIdList>("parameters"),
});

// The order here must match the alternatives of Extent::kind. serialize_extent indexes this array
// by kind.index(), and deserialize_extent maps index 0 to Volume and any other index to Mass.
constexpr JsonVariant extent_variants[] = {{"volume", "Volume"}, {"mass", "Mass"}};
constexpr JsonEnum extent_enum{"Extent", extent_variants};
using Volume = Extent::Volume;
using Mass = Extent::Mass;
// Record names follow the "struct variant <Enum>::<Variant>" form that the subject ids use as
// well.
constexpr auto volume_fields = json_fields<Volume>("struct variant Extent::Volume", {
    field<&Volume::litres, JsonF64>("litres"),
});
constexpr auto mass_fields = json_fields<Mass>("struct variant Extent::Mass", {
    field<&Mass::kilograms, JsonF64>("kilograms"),
});
// These overloads pick a field table by type, so the single generic visitor in serialize_extent
// and read_extent_variant can reach either table at compile time. Each new extent alternative
// needs an overload here.
constexpr const auto& fields_of(std::type_identity<Volume>) { return volume_fields; }
constexpr const auto& fields_of(std::type_identity<Mass>) { return mass_fields; }

// Reads into a fresh variant and assigns out.kind only after the whole record has read, so a
// failed read leaves the caller's extent as it was.
template <class Variant>
JsonStatus read_extent_variant(JsonInput members, Extent& out) {
  Variant variant;
  if (auto error = read_json_record<fields_of(std::type_identity<Variant>{})>(members, variant)) return error;
  out.kind = variant;
  return std::nullopt;
}

// The tags come from amount_kind_names, so an amount and a stop condition name their kinds with
// the same strings. Index 0 is Molality and index 1 is MassConcentration, matching the alternative
// order that serialize_amount indexes by.
constexpr JsonVariant amount_variants[] = {{amount_kind_names[0], "Molality"},
                                           {amount_kind_names[1], "MassConcentration"}};
constexpr JsonEnum amount_enum{"Amount", amount_variants};

}  // namespace

void serialize_species(const Species& value, JsonWriter& w) { write_json_record<species_fields>(w, value); }

void serialize_isotope_system(const IsotopeSystem& value, JsonWriter& w) {
  write_json_record<isotope_fields>(w, value);
}

void serialize_standard(const Standard& value, JsonWriter& w) { write_json_record<standard_fields>(w, value); }

void serialize_reservoir(const Reservoir& value, JsonWriter& w) { write_json_record<reservoir_fields>(w, value); }

void serialize_extent(const Extent& extent, JsonWriter& w) {
  // The tag comes from the alternative's index into extent_variants, and the members are then
  // written into this same object.
  json_begin_tagged(w, extent_variants[extent.kind.index()].name);
  std::visit([&]<class Variant>(const Variant& variant) {
    write_json_members<fields_of(std::type_identity<Variant>{})>(w, variant);
  }, extent.kind);
  json_end_object(w);
}

void serialize_pool(const Pool& value, JsonWriter& w) { write_json_record<pool_fields>(w, value); }

void serialize_amount(const Amount& amount, JsonWriter& w) {
  json_begin_tagged(w, amount_variants[amount.kind.index()].name);
  // Opens the content member; the one number written next is its value.
  json_content(w);
  if (const auto* molality = std::get_if<Amount::Molality>(&amount.kind)) {
    json_double(w, molality->mol_per_kgw);
  } else {
    json_double(w, std::get<Amount::MassConcentration>(amount.kind).mg_per_l);
  }
  json_end_object(w);
}

void serialize_composition(const Composition& value, JsonWriter& w) {
  write_json_record<composition_fields>(w, value);
}

void serialize_pool_delta(const PoolDelta& value, JsonWriter& w) { write_json_record<pool_delta_fields>(w, value); }

JsonStatus deserialize_species(JsonInput in, Species& out) {
  // The reset clears any fields from an earlier use of `out` before the table fills what the file
  // holds.
  out = Species{};
  return read_json_record<species_fields>(in, out);
}

JsonStatus deserialize_isotope_system(JsonInput in, IsotopeSystem& out) {
  out = IsotopeSystem{};
  return read_json_record<isotope_fields>(in, out);
}

JsonStatus deserialize_standard(JsonInput in, Standard& out) {
  out = Standard{};
  return read_json_record<standard_fields>(in, out);
}

JsonStatus deserialize_optional_standard(JsonInput in, std::optional<Standard>& out) {
  return read_optional(in, out, deserialize_standard);
}

JsonStatus deserialize_reservoir(JsonInput in, Reservoir& out) {
  out = Reservoir{};
  return read_json_record<reservoir_fields>(in, out);
}

JsonStatus deserialize_extent(JsonInput in, Extent& out) {
  std::size_t variant = 0;
  // read_internally_tagged reports the chosen variant index and hands over the object's remaining
  // members. Chosen 0 reads a Volume; any other index reads a Mass.
  return read_internally_tagged(in, extent_enum, variant, [&](std::size_t chosen, JsonInput members) {
    return chosen == 0 ? read_extent_variant<Volume>(members, out) : read_extent_variant<Mass>(members, out);
  });
}

JsonStatus deserialize_optional_extent(JsonInput in, std::optional<Extent>& out) {
  return read_optional(in, out, deserialize_extent);
}

JsonStatus deserialize_pool(JsonInput in, Pool& out) {
  out = Pool{};
  return read_json_record<pool_fields>(in, out);
}

JsonStatus deserialize_pool_delta(JsonInput in, PoolDelta& out) {
  out = PoolDelta{};
  return read_json_record<pool_delta_fields>(in, out);
}

JsonStatus deserialize_amount(JsonInput in, Amount& out) {
  std::size_t variant = 0;
  double content = 0;
  // The content is read as a number whatever the tag is; the tag only decides which alternative
  // receives it.
  auto status = read_adjacently_tagged(in, amount_enum, variant,
                                       [&](std::size_t, JsonInput value) { return read_f64(value, content); });
  if (status) return status;
  // For example, tag index 0 with content 0.5 gives Molality{0.5}. Because `out` is assigned only
  // after the status is clear, a failed read leaves it unchanged.
  if (variant == 0) {
    out.kind = Amount::Molality{content};
  } else {
    out.kind = Amount::MassConcentration{content};
  }
  return std::nullopt;
}

JsonStatus deserialize_composition(JsonInput in, Composition& out) {
  out = Composition{};
  return read_json_record<composition_fields>(in, out);
}

// Each list reader applies its element reader to every entry through read_list.
JsonStatus deserialize_species_list(JsonInput in, std::vector<Species>& out) {
  return read_list(in, out, deserialize_species);
}

JsonStatus deserialize_isotope_system_list(JsonInput in, std::vector<IsotopeSystem>& out) {
  return read_list(in, out, deserialize_isotope_system);
}

JsonStatus deserialize_reservoir_list(JsonInput in, std::vector<Reservoir>& out) {
  return read_list(in, out, deserialize_reservoir);
}

JsonStatus deserialize_composition_list(JsonInput in, std::vector<Composition>& out) {
  return read_list(in, out, deserialize_composition);
}

}  // namespace ovm::ir
