/*
 * Codecs for parameters and their ids. An id is written as its bare unsigned index and read back
 * through read_u32, and lists of either go through the shared list helpers.
 */
#include "ir/codec/codec_parameter.hpp"

#include "ir/codec/codec_expr.hpp"

namespace ovm::ir {
namespace {

// Owner and value may be null, while unit is left out, key and all, when it is not set. The value
// takes the expression codec's form.
constexpr auto parameter_fields = json_fields<Parameter>("struct Parameter", {
    field<&Parameter::id, ParameterIdCodec>("id"),
    field<&Parameter::name, JsonText>("name"),
    field<&Parameter::owner, JsonOrNull<JsonText>>("owner"),
    field<&Parameter::value, JsonOrNull<ExprCodec>>("value"),
    field<&Parameter::unit, JsonIfSet<JsonText>>("unit"),
});

}  // namespace

void serialize_parameter_id(ParameterId id, JsonWriter& w) { json_unsigned(w, id.index); }

void serialize_parameter_id_list(const std::vector<ParameterId>& ids, JsonWriter& w) {
  // Each id in the list is written as a bare integer, the same form the single-id writer uses.
  json_list(w, ids, [](JsonWriter& out, ParameterId id) { serialize_parameter_id(id, out); });
}

JsonStatus deserialize_parameter_id(JsonInput in, ParameterId& out) { return read_u32(in, out.index); }

JsonStatus deserialize_parameter_id_list(JsonInput in, std::vector<ParameterId>& out) {
  return read_list(in, out, deserialize_parameter_id);
}

void serialize_parameter(const Parameter& parameter, JsonWriter& w) {
  write_json_record<parameter_fields>(w, parameter);
}

JsonStatus deserialize_parameter(JsonInput in, Parameter& out) {
  // The reset clears any unit from an earlier value, since a file that omits the key leaves the
  // field alone.
  out = Parameter{};
  return read_json_record<parameter_fields>(in, out);
}

JsonStatus deserialize_parameter_list(JsonInput in, std::vector<Parameter>& out) {
  return read_list(in, out, deserialize_parameter);
}

}  // namespace ovm::ir
