/*
 * Turns the catalog's JSON text into the tables that the panels and the tour read. Every kind of
 * request ends up as targets holding samples, whether or not its rows have a type code. The
 * readers throw on a missing required key or a wrong type, and parse() alone catches this and
 * turns it into a return value and a message.
 */
#include "tools/workbench/sample_catalog.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace workbench {
namespace {

using nlohmann::json;

// A string field is sent as it stands; any other value as indented JSON.
std::string fieldText(const json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump(2);
}

Sample readSample(const json& row, const std::vector<std::string>& keys) {
  Sample sample{row.at("name").get<std::string>(), {}, row.value("broken", false)};
  for (const std::string& key : keys) {
    // A missing key still adds an empty text, so that a field's position matches its key's
    // position.
    sample.fields.push_back(row.contains(key) ? fieldText(row.at(key)) : "");
  }
  return sample;
}

// `field_names` are the labels shown and `keys` the JSON names read; both need the same order, as
// with "message" read from "text".
RequestTable readTargets(const json& rows,
                         const std::vector<std::string>& field_names,
                         const std::vector<std::string>& keys) {
  RequestTable table{field_names, {}};
  for (const json& row : rows) {
    Target target{
        row.at("type").get<int>(), row.at("name").get<std::string>(), row.value("json", true), {}};
    for (const json& sample : row.at("samples")) {
      target.samples.push_back(readSample(sample, keys));
    }
    table.targets.push_back(std::move(target));
  }
  return table;
}

// Requests without a type code (notifications, gesture settings): one target of samples.
RequestTable readSamples(const json& rows, const std::string& name) {
  Target target{0, name, true, {}};
  for (const json& sample : rows) {
    target.samples.push_back(readSample(sample, {"text"}));
  }
  return RequestTable{{name}, {target}};
}

}  // namespace

bool SampleCatalog::parse(const std::string& text, std::string* error) {
  try {
    const json catalog = json::parse(text);
    windows_ = readTargets(catalog.at("windows"), {"wnd_init_param", "extra_param"},
                           {"wnd_init_param", "extra_param"});
    messages_ = readTargets(catalog.at("messages"), {"message"}, {"text"});
    notifications_ = readSamples(catalog.at("notifications"), "notification");
    gestures_ = readSamples(catalog.at("gestures"), "gesture settings");
    // An absent optional section still gives one target, only without samples, so `targets.at(0)`
    // works.
    capture_settings_ =
        readSamples(catalog.value("capture_settings", json::array()), "capture settings");
    viewer_ = readSamples(catalog.value("viewer", json::array()), "image list");
    // The tables are assigned whole but the switches are appended, so a second parse would
    // otherwise double them.
    switches_.clear();
    for (const json& row : catalog.at("service_switches")) {
      switches_.push_back({row.at("option").get<std::string>(), row.at("label").get<std::string>(),
                           row.value("value", ""), row.value("flag", false)});
    }
    return true;
  } catch (const std::exception& failure) {
    if (error) {
      *error = failure.what();
    }
    return false;
  }
}

}  // namespace workbench
