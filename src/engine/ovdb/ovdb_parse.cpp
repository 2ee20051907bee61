#include "engine/ovdb/ovdb_parse.hpp"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include "diagnostics/input_quote.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/ovdb/ovdb_key_depth.hpp"
#include "engine/ovdb/ovdb_toml_screen.hpp"

// The one place that includes toml++: it must not throw, so its parse_result is read instead.
#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

namespace ovm::engine {
namespace {

// TOML floats and integers are numbers; an integer becomes the nearest double.
std::optional<double> number_of(const toml::node* node) {
  if (node == nullptr) return std::nullopt;
  if (const auto* value = node->as_floating_point()) return value->get();
  if (const auto* value = node->as_integer()) return static_cast<double>(value->get());
  return std::nullopt;
}

std::optional<std::string> string_of(const toml::node* node) {
  if (node == nullptr) return std::nullopt;
  if (const auto* value = node->as_string()) return value->get();
  return std::nullopt;
}

// An array whose first two elements are numbers; further elements do not matter.
std::optional<NumberRange> range_of(const toml::node* node) {
  const toml::array* array = node == nullptr ? nullptr : node->as_array();
  if (array == nullptr || array->size() < 2) return std::nullopt;
  std::optional<double> low = number_of(array->get(0));
  std::optional<double> high = number_of(array->get(1));
  if (!low || !high) return std::nullopt;
  return NumberRange{*low, *high};
}

// alpha itself, else from epsilon in permil, else from 1000 ln alpha; a key that is not a
// number counts as absent.
std::optional<double> factor_of(const toml::table& entry) {
  if (std::optional<double> alpha = number_of(entry.get("alpha"))) return alpha;
  if (std::optional<double> epsilon = number_of(entry.get("epsilon"))) return *epsilon / 1000 + 1;
  if (std::optional<double> ln = number_of(entry.get("ln1000alpha"))) return std::exp(*ln / 1000);
  return std::nullopt;
}

std::string database_name_of(const toml::table& root) {
  const toml::table* database = root.get_as<toml::table>("database");
  if (database == nullptr) return "unnamed";
  return string_of(database->get("name")).value_or("unnamed");
}

// The tables of an array of tables; anything else under the key is ignored.
std::vector<const toml::table*> entries_of(const toml::table& root, std::string_view key) {
  std::vector<const toml::table*> tables;
  const toml::array* array = root.get_as<toml::array>(key);
  if (array == nullptr) return tables;
  for (const toml::node& element : *array) {
    if (const toml::table* table = element.as_table()) tables.push_back(table);
  }
  return tables;
}

// One entry being read: where it is, for what the run says of it, and what it says.
struct EntryReading {
  const toml::table& entry;
  std::string where;  // "cr.ovdb: standard entry 2"
  std::vector<std::string>& left_unread;

  // A key the entry may leave out, held as a type the reader does not take, counts as absent
  // and is said so: an entry meant for one reactant would otherwise match any unremarked.
  template <typename T>
  std::optional<T> optional(std::string_view key, std::optional<T> (*reader)(const toml::node*), std::string_view type) {
    const toml::node* node = entry.get(key);
    std::optional<T> value = reader(node);
    if (node != nullptr && !value) {
      left_unread.push_back(where + ": `" + std::string(key) + "` is not " + std::string(type) + ", so it is not read");
    }
    return value;
  }
  std::optional<std::string> text(std::string_view key) { return optional<std::string>(key, string_of, "a text"); }
  std::optional<double> number(std::string_view key) { return optional<double>(key, number_of, "a number"); }

  // A key the entry needs: without it, or with another type, the entry is left out, said so.
  template <typename T>
  std::optional<T> needed(std::string_view key, std::optional<T> (*reader)(const toml::node*), std::string_view type) {
    const toml::node* node = entry.get(key);
    std::optional<T> value = reader(node);
    if (!value) {
      left_unread.push_back(where + " is left out: " +
                            (node == nullptr ? "it has no `" + std::string(key) + "`"
                                             : "its `" + std::string(key) + "` is not " + std::string(type)));
    }
    return value;
  }
  std::optional<std::string> needed_text(std::string_view key) { return needed<std::string>(key, string_of, "a text"); }
};

// Keys are examined in their documented order and the first failure drops the entry.
std::optional<DatabaseStandard> standard_of(EntryReading reading, const std::string& database) {
  std::optional<std::string> citation = reading.needed_text("citation");
  if (!citation) return std::nullopt;
  std::optional<std::string> name = reading.needed_text("name");
  if (!name) return std::nullopt;
  std::optional<std::string> ratio = reading.needed_text("ratio");
  if (!ratio) return std::nullopt;
  std::optional<double> value = reading.needed<double>("value", number_of, "a number");
  if (!value) return std::nullopt;
  return DatabaseStandard{std::move(*name), std::move(*ratio), *value, reading.number("uncertainty"),
                          *citation + " (" + database + ")"};
}

std::optional<FractionationEntry> fractionation_of(EntryReading reading, const std::string& database) {
  std::optional<std::string> citation = reading.needed_text("citation");
  if (!citation) return std::nullopt;
  std::optional<double> alpha = factor_of(reading.entry);
  if (!alpha) {
    reading.left_unread.push_back(reading.where + " is left out: it has no number for `alpha`, `epsilon` or `ln1000alpha`");
    return std::nullopt;
  }
  // A factor key the reader passed over for the one it took is said too.
  for (std::string_view key : {"alpha", "epsilon", "ln1000alpha"}) reading.number(key);
  std::optional<std::string> ratio = reading.needed_text("ratio");
  if (!ratio) return std::nullopt;
  std::optional<std::string> process = reading.needed_text("process");
  if (!process) return std::nullopt;
  FractionationEntry result;
  result.ratio = std::move(*ratio);
  result.process = std::move(*process);
  result.citation = std::move(*citation);
  result.database_name = database;
  result.reactant = reading.text("reactant");
  result.product = reading.text("product");
  result.regime = reading.text("regime");
  result.context = reading.text("context");
  result.alpha = *alpha;
  result.temperature_range = reading.optional<NumberRange>("temperature_range", range_of, "a pair of numbers");
  result.ph_range = reading.optional<NumberRange>("ph_range", range_of, "a pair of numbers");
  return result;
}

std::string parse_error_text(const toml::parse_error& error) {
  std::string_view description = error.description();
  std::size_t open = description.find('\'');
  std::string message(description);
  if (open != std::string_view::npos) {
    std::size_t close = description.rfind('\'');
    if (close == open) close = description.size();
    message = std::string(description.substr(0, open + 1)) +
              diagnostics::input_quote(description.substr(open + 1, close - open - 1)) +
              std::string(description.substr(close));
  }
  const toml::source_position& begin = error.source().begin;
  return message + " at line " + std::to_string(begin.line) + ", column " + std::to_string(begin.column);
}

}  // namespace

bool database_version_supported(const std::string& version) {
  return version.substr(0, version.find('.')) == "1";
}

std::optional<EngineError> parse_database_text(DatabaseSet& set, const std::string& shown,
                                               const std::string& text) {
  if (std::optional<std::string> too_deep = excessive_key_depth(text)) {
    return EngineError{database_error_code, shown + ": " + *too_deep};
  }
  std::variant<std::string, TomlTextError> screened = screen_toml_text(text);
  if (const auto* refused = std::get_if<TomlTextError>(&screened)) {
    return EngineError{database_error_code, shown + ": " + refused->message};
  }
  toml::parse_result parsed = toml::parse(std::get<std::string>(screened));
  if (!parsed) return EngineError{database_error_code, shown + ": " + parse_error_text(parsed.error())};
  const toml::table& root = parsed.table();

  std::string database = database_name_of(root);
  if (const toml::table* table = root.get_as<toml::table>("database")) {
    std::optional<std::string> version = string_of(table->get("ovdb_version"));
    if (version && !database_version_supported(*version)) {
      return EngineError{database_error_code, shown + ": OVDB format " + diagnostics::input_quote(*version) + ", expected 1.x"};
    }
  }

  std::vector<const toml::table*> standards = entries_of(root, "standard");
  for (std::size_t i = 0; i < standards.size(); ++i) {
    EntryReading reading{*standards[i], shown + ": standard entry " + std::to_string(i + 1), set.left_unread};
    if (std::optional<DatabaseStandard> standard = standard_of(reading, database)) {
      set.standards.push_back(std::move(*standard));
    }
  }
  std::vector<const toml::table*> fractionations = entries_of(root, "fractionation");
  for (std::size_t i = 0; i < fractionations.size(); ++i) {
    EntryReading reading{*fractionations[i], shown + ": fractionation entry " + std::to_string(i + 1), set.left_unread};
    if (std::optional<FractionationEntry> fractionation = fractionation_of(reading, database)) {
      fractionation->file = shown;
      fractionation->position = i + 1;  // a dropped table counts too, as a reader counts them in the file
      set.fractionations.push_back(std::move(*fractionation));
    }
  }
  return std::nullopt;
}

}  // namespace ovm::engine
