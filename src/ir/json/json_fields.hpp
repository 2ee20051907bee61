#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/json/json_enum.hpp"
#include "ir/json/json_error.hpp"
#include "ir/json/json_input.hpp"
#include "ir/json/json_record.hpp"
#include "ir/json/json_writer.hpp"

namespace ovm::ir {

// A record's fields listed once, in file order: the key, the member, how its value is written
// and read, and what the file may leave out. The writer and the reader both walk this list,
// so a field cannot be written under one key and read under another, or written and not read.
//
//   constexpr auto standard_fields = json_fields<Standard>("struct Standard", {
//       field<&Standard::name, JsonText>("name"),
//       field<&Standard::ratio, JsonF64>("ratio"),
//       field<&Standard::uncertainty, JsonOrNull<JsonF64>>("uncertainty"),
//   });
//   write_json_record<standard_fields>(w, standard);
//   return read_json_record<standard_fields>(in, out);
template <class Record>
struct JsonField {
  std::string_view key;
  JsonPresence presence = JsonPresence::Required;
  void (*write)(JsonWriter&, const Record&) = nullptr;
  JsonStatus (*read)(JsonInput, Record&) = nullptr;
  // Whether the key is written at all; null when it always is.
  bool (*written)(const Record&) = nullptr;
};

// The codecs of a field's value. Each has `write(w, value)`, `read(in, value)` and the
// presence a field of it has unless the field says otherwise; a codec whose key is left out
// for some values has `written(value)` too.

struct JsonU32 {
  static constexpr JsonPresence presence = JsonPresence::Required;
  static void write(JsonWriter& w, std::uint32_t value) { json_unsigned(w, value); }
  static JsonStatus read(JsonInput in, std::uint32_t& out) { return read_u32(in, out); }
};

struct JsonU16 {
  static constexpr JsonPresence presence = JsonPresence::Required;
  static void write(JsonWriter& w, std::uint16_t value) { json_unsigned(w, value); }
  static JsonStatus read(JsonInput in, std::uint16_t& out) { return read_u16(in, out); }
};

struct JsonF64 {
  static constexpr JsonPresence presence = JsonPresence::Required;
  static void write(JsonWriter& w, double value) { json_double(w, value); }
  static JsonStatus read(JsonInput in, double& out) { return read_f64(in, out); }
};

struct JsonText {
  static constexpr JsonPresence presence = JsonPresence::Required;
  static void write(JsonWriter& w, const std::string& value) { json_string(w, value); }
  static JsonStatus read(JsonInput in, std::string& out) { return read_string(in, out); }
};

// A string that names a file, which holds no NUL.
struct JsonPath {
  static constexpr JsonPresence presence = JsonPresence::Required;
  static void write(JsonWriter& w, const std::string& value) { json_string(w, value); }
  static JsonStatus read(JsonInput in, std::string& out) { return read_path(in, out); }
};

struct JsonBool {
  static constexpr JsonPresence presence = JsonPresence::Required;
  static void write(JsonWriter& w, bool value) { json_bool(w, value); }
  static JsonStatus read(JsonInput in, bool& out) { return read_bool(in, out); }
};

// A unit enum named by `names`, in the enum's order.
template <const auto& names>
struct JsonWord {
  static constexpr JsonPresence presence = JsonPresence::Required;
  template <class Enum>
  static void write(JsonWriter& w, Enum value) {
    json_unit_variant(w, names[static_cast<std::size_t>(value)]);
  }
  template <class Enum>
  static JsonStatus read(JsonInput in, Enum& out) {
    return read_enum(in, names, out);
  }
};

// A value with a writer and a reader of its own, such as a record of another list or a
// tagged enum: `write(const T&, JsonWriter&)`, `read(JsonInput, T&)`.
template <auto write_value, auto read_value>
struct JsonVia {
  static constexpr JsonPresence presence = JsonPresence::Required;
  template <class T>
  static void write(JsonWriter& w, const T& value) {
    write_value(value, w);
  }
  template <class T>
  static JsonStatus read(JsonInput in, T& out) {
    return read_value(in, out);
  }
};

template <class Item>
struct JsonList {
  static constexpr JsonPresence presence = JsonPresence::Required;
  template <class T>
  static void write(JsonWriter& w, const std::vector<T>& items) {
    json_list(w, items, [](JsonWriter& out, const T& item) { Item::write(out, item); });
  }
  template <class T>
  static JsonStatus read(JsonInput in, std::vector<T>& out) {
    return read_list(in, out, [](JsonInput value, T& item) { return Item::read(value, item); });
  }
};

// An optional value: `null` when unset.
template <class Value>
struct JsonOrNull {
  static constexpr JsonPresence presence = JsonPresence::Optional;
  template <class T>
  static void write(JsonWriter& w, const std::optional<T>& value) {
    if (!value) return json_null(w);
    Value::write(w, *value);
  }
  template <class T>
  static JsonStatus read(JsonInput in, std::optional<T>& out) {
    return read_optional(in, out, [](JsonInput v, T& item) { return Value::read(v, item); });
  }
};

// An optional value whose key is left out when unset, so that files from before the field
// read and write as they did; a `null` reads as unset too.
template <class Value>
struct JsonIfSet {
  static constexpr JsonPresence presence = JsonPresence::Defaulted;
  template <class T>
  static bool written(const std::optional<T>& value) {
    return value.has_value();
  }
  template <class T>
  static void write(JsonWriter& w, const std::optional<T>& value) {
    Value::write(w, *value);
  }
  template <class T>
  static JsonStatus read(JsonInput in, std::optional<T>& out) {
    return JsonOrNull<Value>::read(in, out);
  }
};

// A list whose key is left out when it is empty, for the same reason.
template <class Item>
struct JsonIfAny {
  static constexpr JsonPresence presence = JsonPresence::Optional;
  template <class T>
  static bool written(const std::vector<T>& items) {
    return !items.empty();
  }
  template <class T>
  static void write(JsonWriter& w, const std::vector<T>& items) {
    JsonList<Item>::write(w, items);
  }
  template <class T>
  static JsonStatus read(JsonInput in, std::vector<T>& out) {
    return JsonList<Item>::read(in, out);
  }
};

namespace json_fields_detail {

// Converts to the type of any member, so that `Record{AnyMember{}, ...}` compiles with as many as
// the record has members and no more. Only named in unevaluated operands.
struct AnyMember {
  template <class T>
  operator T() const;
};

template <class Record, class... Members>
constexpr std::size_t member_count() {
  if constexpr (requires { Record{Members{}..., AnyMember{}}; }) {
    return member_count<Record, Members..., AnyMember>();
  } else {
    return sizeof...(Members);
  }
}

template <class MemberPointer>
struct MemberOf;
template <class Record, class Value>
struct MemberOf<Value Record::*> {
  using record = Record;
};

}  // namespace json_fields_detail

// The field of `member` under `key`, its value written and read by `Codec`.
template <auto member, class Codec>
constexpr auto field(std::string_view key, JsonPresence presence = Codec::presence) {
  using Record = typename json_fields_detail::MemberOf<decltype(member)>::record;
  JsonField<Record> result{
      key,
      presence,
      [](JsonWriter& w, const Record& record) { Codec::write(w, record.*member); },
      [](JsonInput in, Record& record) -> JsonStatus { return Codec::read(in, record.*member); },
  };
  if constexpr (requires(const Record& record) { Codec::written(record.*member); }) {
    result.written = [](const Record& record) { return Codec::written(record.*member); };
  }
  return result;
}

// The fields of a record, with the members the reader matches keys against.
template <class Record, std::size_t N>
struct JsonFieldList {
  JsonRecord record;  // expecting text and flags; its members are set by `json_record_of`
  std::array<JsonField<Record>, N> fields{};
  std::array<JsonMember, N> members{};
};

// A list that leaves out a member of the record, names a key twice or has a key that needs an
// escape does not compile.
template <class Record, std::size_t N>
consteval JsonFieldList<Record, N> json_fields(std::string_view expecting, const JsonField<Record> (&fields)[N],
                                               bool rejects_unknown = false, bool has_array_form = true) {
  static_assert(N == json_fields_detail::member_count<Record>(), "each member of the record has a field");
  JsonFieldList<Record, N> list{{expecting, {}, rejects_unknown, has_array_form}};
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (fields[j].key == fields[i].key) throw "two fields of the record share a key";
    }
    // The writer puts the keys in as they are.
    if (!json_writer_detail::plain_key(fields[i].key)) throw "a key that needs an escape";
    list.fields[i] = fields[i];
    list.members[i] = {fields[i].key, fields[i].presence};
  }
  return list;
}

// The record as the reader sees it.
template <class Record, std::size_t N>
constexpr JsonRecord json_record_of(const JsonFieldList<Record, N>& list) {
  JsonRecord record = list.record;
  record.members = list.members;
  return record;
}

namespace json_fields_detail {

template <class Record>
inline void write_field(JsonWriter& w, const Record& value, const JsonField<Record>& f) {
  if (f.written != nullptr && !f.written(value)) return;
  json_plain_key(w, f.key);
  f.write(w, value);
}

}  // namespace json_fields_detail

// The fields' members without the braces around them, as an internally tagged variant's
// members follow its tag. Written field by field from the list known when compiled, so that
// each field's writer is called directly, as one written out by hand would be.
template <const auto& list, class Record>
void write_json_members(JsonWriter& w, const Record& value) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (json_fields_detail::write_field(w, value, list.fields[I]), ...);
  }(std::make_index_sequence<list.fields.size()>{});
}

template <const auto& list, class Record>
void write_json_record(JsonWriter& w, const Record& value) {
  json_begin_object(w);
  write_json_members<list>(w, value);
  json_end_object(w);
}

// Reads into `out` as it stands: what the file leaves out keeps its value there.
template <const auto& list, class Record>
[[nodiscard]] JsonStatus read_json_record(JsonInput in, Record& out) {
  constexpr JsonRecord record = json_record_of(list);
  return read_record(in, record, [&](std::size_t member, JsonInput value) {
    return list.fields[member].read(value, out);
  });
}

}  // namespace ovm::ir
