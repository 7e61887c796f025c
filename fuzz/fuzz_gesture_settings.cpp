// The gesture agent's settings as the browser posts them (the JSON payload, then after a NUL the
// identifier of the front application): each field of the right kind replaces the current one,
// anything else leaves it, and the browser's pattern list (bundle_name) names a literal name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "fuzz/fuzz_support.h"
#include "gesture_agent/agent/app_delegate.h"
#include "gesture_agent/agent/test_support/fake_gesture_platform.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/base/json_reader.h"
#include "platform/desktop/workspace.h"

namespace {

struct Fields {
  std::string bundle;
  std::string app;
  bool enabled;
  bool note;
  bool path;
};

Fields fieldsOf(const gesture::AppDelegate& delegate) {
  return {delegate.bundleName(), delegate.applicationName(), delegate.enabled(),
          delegate.noteEnabled(), delegate.pathEnabled()};
}

// The value the payload gives a field, or the field as it was.
template <typename T>
T expected(const platform::Json* config, const char* key, T before) {
  if (!config || !config->contains(key)) {
    return before;
  }
  const platform::Json& value = (*config)[key];
  if constexpr (std::is_same_v<T, bool>) {
    if (value.is_boolean()) {
      return value.get<bool>();
    }
    if (value.is_number()) {
      return value.get<double>() != 0;
    }
    return before;
  } else {
    return value.is_string() ? value.get<std::string>() : before;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::Workspace workspace;
  static gesture::RecordingActionServices services;
  static gesture::AppleScriptsList scripts;
  static gesture::RuleList rules(services, scripts);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string payload(input.substr(0, split));
  const std::string front =
      split == std::string_view::npos ? "" : std::string(input.substr(split + 1));

  auto owned = std::make_unique<gesture::FakeGesturePlatform>();
  gesture::FakeGesturePlatform& platform = *owned;
  gesture::AppDelegate delegate(
      std::move(owned), workspace, [] {}, []() -> gesture::RuleList& { return rules; });
  const Fields before = fieldsOf(delegate);
  delegate.receiveSettings(payload);
  const Fields after = fieldsOf(delegate);

  const auto parsed = platform::parseJson(payload);
  const platform::Json* config = parsed && parsed->is_object() ? &*parsed : nullptr;
  fuzz::check(after.bundle == expected(config, "bundle_name", before.bundle));
  fuzz::check(after.app == expected(config, "app_name", before.app));
  fuzz::check(after.enabled == expected(config, "gesture_enabled", before.enabled));
  fuzz::check(after.note == expected(config, "note_enabled", before.note));
  fuzz::check(after.path == expected(config, "path_enabled", before.path));
  fuzz::check(platform.filter_changes == (config ? 1 : 0));

  // The front application: any identifier is answered; a literal bundle name is its own browser.
  platform.front_identifier = front;
  delegate.IsFrontApp();
  if (fuzz::isLiteralPattern(after.bundle)) {
    platform.front_identifier = after.bundle;
    fuzz::check(delegate.IsFrontApp());
  }
  return 0;
}
