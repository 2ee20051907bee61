/*
 * Codecs for outputs, exports and the variable an output records. A variable is one of the
 * simulation's Subject quantities or a parameter, so its variant table is Subject's table with one
 * entry appended. The simulation codec's subject helpers read and write a quantity's ids. Time
 * carries only its tag, a parameter is a bare id, and each other quantity is an object of ids.
 */
#include "ir/codec/codec_outputs.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <type_traits>

#include "ir/codec/codec_parameter.hpp"
#include "ir/codec/codec_simulation.hpp"
#include "ir/json/json_enum.hpp"
#include "ir/json/json_fields.hpp"
#include "ir/json/json_tagged.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::ir {
namespace {

// The words of the language name the formats in the file too, in the enum's order.
constexpr auto& format_names = sema::property_lists::export_formats;

constexpr auto output_fields = json_fields<Output>("struct Output", {
    field<&Output::variable, JsonVia<serialize_variable, deserialize_variable>>("variable"),
    field<&Output::label, JsonText>("label"),
});

constexpr auto export_fields = json_fields<Export>("struct Export", {
    field<&Export::format, JsonWord<format_names>>("format"),
    field<&Export::path, JsonPath>("path"),
});

// A subject's quantities, then the parameter.
constexpr auto variable_variants = [] {
  // Copying subject_variants first keeps each quantity at the same index in Variable as in
  // Subject, which the conversions below and serialize_subject_ids depend on. With six subject
  // variants, for example, the array holds seven and the parameter sits at index 6.
  std::array<JsonVariant, std::size(subject_variants) + 1> all{};
  std::copy(std::begin(subject_variants), std::end(subject_variants), all.begin());
  all.back() = {"parameter", "Parameter"};
  return all;
}();
constexpr JsonEnum variable_enum{"Variable", variable_variants};
constexpr std::size_t parameter_variant = variable_variants.size() - 1;

// The quantity a variable names, unless it names a parameter.
std::optional<Subject> subject_of(const Variable& variable) {
  return std::visit(
      [](const auto& kind) -> std::optional<Subject> {
        // Every non-parameter alternative of Variable must be a type Subject also holds, so
        // Subject{kind} picks the same quantity.
        if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, Variable::Parameter>) {
          return std::nullopt;
        } else {
          return Subject{kind};
        }
      },
      variable.kind);
}

// This is the reverse mapping: each Subject alternative must also be a Variable alternative.
Variable variable_of(const Subject& subject) {
  return std::visit([](const auto& kind) { return Variable{kind}; }, subject.kind);
}

// A parameter's content is a bare id. Every other chosen index is read as a subject's ids at the
// same index.
JsonStatus read_content(std::size_t variant, JsonInput content, Variable& out) {
  if (variant == parameter_variant) {
    Variable::Parameter parameter;
    if (auto error = deserialize_parameter_id(content, parameter.id)) return error;
    out.kind = parameter;
    return std::nullopt;
  }
  Subject quantity;
  // false limits the ids to the object form, and passing Variable's type name makes errors name
  // the Variable variant rather than Subject's.
  if (auto error = deserialize_subject_ids(variant, content, variable_enum.type_name, false, quantity)) return error;
  out = variable_of(quantity);
  return std::nullopt;
}

}  // namespace

void serialize_output(const Output& output, JsonWriter& w) { write_json_record<output_fields>(w, output); }

void serialize_variable(const Variable& variable, JsonWriter& w) {
  json_begin_tagged(w, variable_variants[variable.kind.index()].name);
  if (const auto* parameter = std::get_if<Variable::Parameter>(&variable.kind)) {
    json_content(w);
    serialize_parameter_id(parameter->id, w);
  } else if (!std::holds_alternative<Variable::Time>(variable.kind)) {
    json_content(w);
    json_begin_object(w);
    serialize_subject_ids(*subject_of(variable), w);
    json_end_object(w);
  }
  json_end_object(w);
}

void serialize_export(const Export& file, JsonWriter& w) { write_json_record<export_fields>(w, file); }

JsonStatus deserialize_output(JsonInput in, Output& out) {
  out = Output{};
  return read_json_record<output_fields>(in, out);
}

JsonStatus deserialize_output_list(JsonInput in, std::vector<Output>& out) {
  return read_list(in, out, deserialize_output);
}

JsonStatus deserialize_variable(JsonInput in, Variable& out) {
  std::size_t variant = 0;
  auto status = read_adjacently_tagged(in, variable_enum, variant, [&](std::size_t chosen, JsonInput content) {
    return read_content(chosen, content, out);
  });
  if (status) return status;
  // Time has no content to read, so it is set here from the tag alone.
  if (variant == 0) out = Variable{Variable::Time{}};
  return std::nullopt;
}

JsonStatus deserialize_export(JsonInput in, Export& out) {
  out = Export{};
  return read_json_record<export_fields>(in, out);
}

JsonStatus deserialize_export_list(JsonInput in, std::vector<Export>& out) {
  return read_list(in, out, deserialize_export);
}

JsonStatus deserialize_export_format(JsonInput in, ExportFormat& out) { return JsonWord<format_names>::read(in, out); }

}  // namespace ovm::ir
