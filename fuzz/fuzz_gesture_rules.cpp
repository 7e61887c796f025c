// A stored rule blob through the agent's rule list: the records of an array are kept, every
// accessor reads any record, a literal direction finds its rule, and a gesture runs at most one
// action.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/base/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view blob(reinterpret_cast<const char*>(data), size);
  gesture::RecordingActionServices services;
  gesture::AppleScriptsList scripts;
  scripts.setAppleScriptsList({{"title", "1 + 1", "script-id"}});
  gesture::RuleList rules(services, scripts);
  const bool read = rules.initWithNsData(blob);

  const auto parsed = platform::parseJson(blob);
  fuzz::check(read == (parsed && parsed->is_array()));
  size_t records = 0;
  if (read) {
    for (const platform::Json& entry : *parsed) {
      records += entry.is_object() ? 1 : 0;
    }
  }
  fuzz::check(rules.count() == static_cast<int>(records));

  for (int i = -1; i <= rules.count(); ++i) {
    const std::string direction = rules.directionAtIndex(i);
    rules.actionTypeAtIndex(i);
    rules.noteAtIndex(i);
    rules.terminalAtIndex(i);
    rules.appleScriptIdAtIndex(i);
    rules.shortcutKeycodeAtIndex(i);
    rules.shortcutFlagAtIndex(i);
    rules.enabledAtIndex(i);
    if (i >= 0 && i < rules.count() && !direction.empty() && fuzz::isLiteralPattern(direction)) {
      const int suited = rules.suitedRuleWithGesture(direction);
      fuzz::check(suited >= 0 && suited <= i);
      const size_t actions = services.actionCount();
      rules.handleGesture(direction);
      fuzz::check(services.actionCount() <= actions + 1);
    }
  }
  return 0;
}
