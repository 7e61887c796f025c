#pragma once

#include <string>
#include <vector>

// The workbench's requests as data (samples.json): a new window type, host message or sample is
// a new row there, not new code.
namespace workbench {

// One ready request: a text for each field of its table.
struct Sample {
  std::string name;
  std::vector<std::string> fields;
  bool broken = false;  // deliberately not JSON, to show how the libraries take it
};

// A window type or message type and its samples.
struct Target {
  int code = 0;
  std::string name;
  bool json = true;  // whether the fields must be JSON
  std::vector<Sample> samples;
};

// The rows of one kind of request and the names of its fields.
struct RequestTable {
  std::vector<std::string> field_names;
  std::vector<Target> targets;
};

// A command-line option of the local service that makes it fail in one way.
struct ServiceSwitch {
  std::string option;
  std::string label;
  std::string value;
  bool flag = false;
};

class SampleCatalog {
 public:
  // Parses the catalog; on failure returns false and says why in `error`.
  bool parse(const std::string& text, std::string* error);

  const RequestTable& windows() const { return windows_; }
  const RequestTable& messages() const { return messages_; }
  const RequestTable& notifications() const { return notifications_; }
  const RequestTable& gestures() const { return gestures_; }
  const RequestTable& captureSettings() const { return capture_settings_; }
  // Image lists for liblumora; "$SERVICE" in them stands for the local service's HTTPS address.
  const RequestTable& viewer() const { return viewer_; }
  const std::vector<ServiceSwitch>& serviceSwitches() const { return switches_; }

 private:
  RequestTable windows_;
  RequestTable messages_;
  RequestTable notifications_;
  RequestTable gestures_;
  RequestTable capture_settings_;
  RequestTable viewer_;
  std::vector<ServiceSwitch> switches_;
};

}  // namespace workbench
