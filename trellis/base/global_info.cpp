/*
 * Turns a JSON settings text into two strings behind one mutex, which the getters copy out and the
 * setters replace one at a time. A text that is empty or fails to parse leaves both strings as
 * they were. One that parses replaces both, with an empty string for a key it lacks.
 */
#include "trellis/base/global_info.h"

#include "platform/base/json_reader.h"
#include "platform/base/log.h"

namespace trellis {

bool GlobalInfo::ParseGloablInfo(std::string_view text) {
  platform::logf("ParseGloablInfo value is %.*s", static_cast<int>(text.size()), text.data());
  if (text.empty()) {
    return false;
  }
  auto json = platform::parseJson(text);
  if (!json) {
    platform::logf("!!!ParseGloablInfo parse json failed.");
    return false;
  }
  // A key whose value is not text clears its field.
  platform::JsonReader reader(*json);
  std::string bundle_path;
  std::string version;
  reader.readString("resource_bundle_path", bundle_path);
  reader.readString("browser_version", version);
  // The JSON is read into locals first, so the lock is held just for the two moves and both fields
  // change together.
  std::lock_guard lock(mutex_);
  resource_bundle_path_value_ = std::move(bundle_path);
  browser_version_value_ = std::move(version);
  return true;
}

std::string GlobalInfo::resource_bundle_path_() const {
  std::lock_guard lock(mutex_);
  return resource_bundle_path_value_;
}

void GlobalInfo::set_resource_bundle_path_(std::string value) {
  std::lock_guard lock(mutex_);
  resource_bundle_path_value_ = std::move(value);
}

std::string GlobalInfo::browser_version_() const {
  std::lock_guard lock(mutex_);
  return browser_version_value_;
}

void GlobalInfo::set_browser_version_(std::string value) {
  std::lock_guard lock(mutex_);
  browser_version_value_ = std::move(value);
}

}  // namespace trellis
