#include "gesture_agent/rules/rule_list.h"

#include <limits>

#include "gesture_agent/rules/action_services.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/wildcard.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/x11/key_event_poster.h"

namespace gesture {
namespace {

using platform::Json;
using platform::JsonReader;

// Writers, readers and stored blobs share these key names. Renaming one would make the value in
// already stored rules read as absent.
constexpr char kDirectionKey[] = "direction";
constexpr char kActionTypeKey[] = "actionType";
constexpr char kShortcutCodeKey[] = "shortcut_code";
constexpr char kShortcutFlagKey[] = "shortcut_flag";
constexpr char kAppleScriptIdKey[] = "apple_script_id";
constexpr char kTerminalKey[] = "terminal";
constexpr char kApplicationKey[] = "application";
constexpr char kUrlKey[] = "url";
constexpr char kNoteKey[] = "note";
constexpr char kEnabledKey[] = "enabled";

// The function-local static is built on first use, so the source can be set at any point of
// start-up. An empty function means that no source was set.
std::function<std::string()>& applicationNameSource() {
  static std::function<std::string()> source;
  return source;
}

// The browser's own shortcuts on this desktop for each default gesture.
struct DefaultShortcut {
  const char* direction;
  uint32_t keysym;
  uint32_t modifiers;
  const char* note;
};

// Table order becomes rule order in initData. UD and DU carry the same shortcut, so either order
// of the two strokes refreshes the page.
constexpr DefaultShortcut kDefaultShortcuts[] = {
    {"R", platform::keys::kRight, platform::keys::kAltMask, "前进"},
    {"L", platform::keys::kLeft, platform::keys::kAltMask, "后退"},
    {"UD", platform::keys::kR, platform::keys::kControlMask, "刷新"},
    {"DU", platform::keys::kR, platform::keys::kControlMask, "刷新"},
    {"DR", platform::keys::kW, platform::keys::kControlMask, "关闭当前标签页"},
    {"DL", platform::keys::kT, platform::keys::kControlMask | platform::keys::kShiftMask,
     "恢复上次关闭的标签"},
    {"U", platform::keys::kPageUp, 0, "向上滚动一页"},
    {"D", platform::keys::kPageDown, 0, "向下滚动一页"},
    {"RU", platform::keys::kHome, 0, "回顶部"},
    {"RD", platform::keys::kEnd, 0, "回底部"},
    {"UL", platform::keys::kTab, platform::keys::kControlMask | platform::keys::kShiftMask,
     "前一个标签页"},
    {"UR", platform::keys::kTab, platform::keys::kControlMask, "后一个标签页"},
};

constexpr char kHomePageNote[] = "打开Zelk生活";

}  // namespace

RuleList::RuleList(ActionServices& services, AppleScriptsList& scripts)
    : services_(services), scripts_(scripts) {}

RuleList& RuleList::sharedRulesList() {
  // The initializer runs once, on the first call, and reads the source only then; without a source
  // the home-page rule gets an empty application name. The list is never deleted, so references to
  // it last until the process ends.
  static RuleList* list = [] {
    auto* created =
        new RuleList(ActionServices::system(), AppleScriptsList::sharedAppleScriptsList());
    const auto& source = applicationNameSource();
    created->initData(source ? source() : std::string());
    return created;
  }();
  return *list;
}

// Has no effect on the shared list once sharedRulesList() has been called, because the name is
// already stored in its home-page rule.
void RuleList::setApplicationNameSource(std::function<std::string()> source) {
  applicationNameSource() = std::move(source);
}

bool RuleList::initWithNsData(std::string_view blob) {
  // Cleared before parsing, so a failed load leaves an empty list and not the previous rules.
  rules_.clear();
  const auto parsed = platform::parseJson(blob);
  if (!parsed || !parsed->is_array()) {
    platform::logf("[Mouse Gesture]stored rules are not a rule array; the list is empty");
    return false;
  }
  // Skipped entries close up: an object, a string and an object become rules 0 and 1, so an index
  // here can differ from the position in the blob.
  for (const Json& entry : *parsed) {
    if (entry.is_object()) {
      rules_.push_back(entry);
    }
  }
  // The size difference is the number of skipped entries: four entries with one string among them
  // log 4 - 3 = 1.
  if (rules_.size() != parsed->size()) {
    platform::logf("[Mouse Gesture]%zu stored rules are not records and were left out",
                   parsed->size() - rules_.size());
  }
  return true;
}

std::vector<std::string> RuleList::defaultNotes() {
  std::vector<std::string> notes;
  for (const DefaultShortcut& rule : kDefaultShortcuts) {
    notes.emplace_back(rule.note);
  }
  notes.emplace_back(kHomePageNote);
  return notes;
}

void RuleList::initData(const std::string& application_name) {
  clear();
  for (const DefaultShortcut& rule : kDefaultShortcuts) {
    addShortCutRule(rule.direction, rule.keysym, rule.modifiers, std::string(rule.note));
  }
  // The browser opens the page through its desktop entry, as the desktop would open it; no
  // shell ever sees the name or the address.
  addOpenPageRule("LDRDL", application_name, platform::Settings::instance().text("kHomePageUrl"),
                  std::string(kHomePageNote));
}

// Appends an enabled record that holds only the keys of its action type; arguments meant for other
// types are dropped. With kTerminalAction a shortcut code of 11 is ignored and only the command is
// stored. Any type without a case, such as 9, is stored with no action keys.
void RuleList::addRule(const std::string& direction,
                       uint32_t action_type,
                       uint32_t shortcut_key_code,
                       uint32_t shortcut_flag,
                       const std::string& apple_script_id,
                       const std::string& terminal,
                       const std::optional<std::string>& note) {
  Json rule = Json::object();
  rule[kDirectionKey] = direction;
  rule[kActionTypeKey] = action_type;
  switch (action_type) {
    case kTerminalAction:
      rule[kTerminalKey] = terminal;
      break;
    case kAppleScriptAction:
      rule[kAppleScriptIdKey] = apple_script_id;
      break;
    case kShortcutAction:
      rule[kShortcutCodeKey] = shortcut_key_code;
      rule[kShortcutFlagKey] = shortcut_flag;
      break;
    default:
      break;
  }
  // Without a note the key is left out, while an empty note is stored as an empty string;
  // noteAtIndex returns an empty string for both.
  if (note) {
    rule[kNoteKey] = *note;
  }
  rule[kEnabledKey] = true;
  rules_.push_back(std::move(rule));
}

void RuleList::addShortCutRule(const std::string& direction,
                               uint32_t key_code,
                               uint32_t flag,
                               const std::optional<std::string>& note) {
  addRule(direction, kShortcutAction, key_code, flag, {}, {}, note);
}

void RuleList::addAppleScriptRule(const std::string& direction,
                                  const std::string& apple_script_id,
                                  const std::optional<std::string>& note) {
  addRule(direction, kAppleScriptAction, 0, 0, apple_script_id, {}, note);
}

void RuleList::addOpenPageRule(const std::string& direction,
                               const std::string& application,
                               const std::string& url,
                               const std::optional<std::string>& note) {
  addRule(direction, kOpenPageAction, 0, 0, {}, {}, note);
  // addRule has just appended the record, so back() is the new rule. Its switch has no case for
  // kOpenPageAction, which is why the two page keys are added here.
  Json& rule = rules_.back();
  rule[kApplicationKey] = application;
  rule[kUrlKey] = url;
}

void RuleList::addTerminalRule(const std::string& direction,
                               const std::string& terminal,
                               const std::optional<std::string>& note) {
  addRule(direction, kTerminalAction, 0, 0, {}, terminal, note);
}

void RuleList::removeRuleAtIndex(int index) {
  if (record(index)) {
    rules_.erase(rules_.begin() + index);
  }
}

void RuleList::moveRuleFrom(int from, int to) {
  // A negative target is refused, while one past the end is allowed and handled below.
  if (from == to || !record(from) || to < 0) {
    return;
  }
  // Moved out first, because the erase destroys the slot and shifts the later rules down by one.
  Json rule = std::move(rules_[static_cast<size_t>(from)]);
  rules_.erase(rules_.begin() + from);
  // The target counts positions after the removal. With 13 rules, moving 0 to 12 leaves 12, so 12
  // < 12 fails and the rule is appended as the last one.
  if (to < count()) {
    rules_.insert(rules_.begin() + to, std::move(rule));
  } else {
    rules_.push_back(std::move(rule));
  }
}

int RuleList::count() const {
  return static_cast<int>(rules_.size());
}

void RuleList::clear() {
  rules_.clear();
}

const Json* RuleList::record(int index) const {
  return index >= 0 && index < count() ? &rules_[static_cast<size_t>(index)] : nullptr;
}

Json* RuleList::record(int index) {
  return index >= 0 && index < count() ? &rules_[static_cast<size_t>(index)] : nullptr;
}

// The text stays empty when the index is outside the list, the key is missing or its value is not
// a string, so callers cannot tell these cases apart.
std::string RuleList::textAt(int index, std::string_view key) const {
  std::string text;
  if (const Json* rule = record(index)) {
    JsonReader(*rule).readString(key, text);
  }
  return text;
}

uint32_t RuleList::unsignedAt(int index, std::string_view key) const {
  // Read into a signed 64-bit number so that values outside uint32_t can be recognized and not
  // wrapped: -3 and 4294967296 both give 0, while 4294967295 passes.
  int64_t number = 0;
  if (const Json* rule = record(index)) {
    JsonReader(*rule).readInt64(key, number);
  }
  return number >= 0 && number <= std::numeric_limits<uint32_t>::max()
             ? static_cast<uint32_t>(number)
             : 0;
}

std::string RuleList::directionAtIndex(int index) const {
  return textAt(index, kDirectionKey);
}

int32_t RuleList::actionTypeAtIndex(int index) const {
  // The default cannot be 0, which is kShortcutAction; -1 equals no action type, so
  // executeActionAt runs nothing for it.
  int32_t type = -1;
  if (const Json* rule = record(index)) {
    JsonReader(*rule).readInt32(kActionTypeKey, type);
  }
  return type;
}

std::string RuleList::noteAtIndex(int index) const {
  return textAt(index, kNoteKey);
}

std::string RuleList::terminalAtIndex(int index) const {
  return textAt(index, kTerminalKey);
}

std::string RuleList::appleScriptIdAtIndex(int index) const {
  return textAt(index, kAppleScriptIdKey);
}

uint32_t RuleList::shortcutKeycodeAtIndex(int index) const {
  return unsignedAt(index, kShortcutCodeKey);
}

uint32_t RuleList::shortcutFlagAtIndex(int index) const {
  return unsignedAt(index, kShortcutFlagKey);
}

bool RuleList::enabledAtIndex(int index) {
  Json* rule = record(index);
  if (!rule) {
    return false;
  }
  // The missing key is written into the record itself, which is why this method and handleGesture
  // are not const. Records are JSON objects throughout, since the loader keeps only objects and
  // addRule builds them.
  if (!rule->contains(kEnabledKey)) {
    (*rule)[kEnabledKey] = true;
  }
  // A value of another kind counts as absent.
  bool enabled = true;
  JsonReader(*rule).readBool(kEnabledKey, enabled);
  return enabled;
}

void RuleList::setShortcutWithKeycode(uint32_t key_code, uint32_t flag, int index) {
  if (Json* rule = record(index)) {
    (*rule)[kShortcutCodeKey] = key_code;
    (*rule)[kShortcutFlagKey] = flag;
    (*rule)[kActionTypeKey] = static_cast<uint32_t>(kShortcutAction);
  }
}

void RuleList::setDirection(const std::string& direction, int index) {
  if (Json* rule = record(index)) {
    (*rule)[kDirectionKey] = direction;
  }
}

void RuleList::setNote(const std::string& note, int index) {
  if (Json* rule = record(index)) {
    (*rule)[kNoteKey] = note;
  }
}

void RuleList::setAppleScriptId(const std::string& apple_script_id, int index) {
  if (Json* rule = record(index)) {
    (*rule)[kAppleScriptIdKey] = apple_script_id;
  }
}

bool RuleList::matches(int index, const std::string& gesture) const {
  const Json* rule = record(index);
  // A record without a text direction matches nothing, not even the empty gesture of a click.
  std::string direction;
  // The gesture is the text and the stored direction is the pattern, so "R|L" fits the gesture R
  // and "*" fits even an empty one. The null check must come first because JsonReader takes the
  // dereferenced record.
  return rule && JsonReader(*rule).readString(kDirectionKey, direction) &&
         wildcardString(gesture, direction, false);
}

bool RuleList::handleGesture(const std::string& gesture) {
  for (int i = 0; i < count(); ++i) {
    // The enabled check skips disabled rules, so a later match can still run. The first enabled
    // match ends the search even if its action fails; no further rule is tried.
    if (enabledAtIndex(i) && matches(i, gesture)) {
      return executeActionAt(i);
    }
  }
  return false;
}

// Ignores the enabled flag, so it can name a different rule from the one handleGesture would run
// for the same gesture.
int RuleList::suitedRuleWithGesture(const std::string& gesture) const {
  for (int i = 0; i < count(); ++i) {
    if (matches(i, gesture)) {
      return i;
    }
  }
  return -1;
}

bool RuleList::executeActionAt(int index) {
  // Shortcuts and scripts give no result here and count as carried out; only commands and pages
  // can return false. An index outside the list reads as type -1, reaches the default case and
  // also returns true.
  switch (actionTypeAtIndex(index)) {
    case kShortcutAction:
      services_.postShortcut(shortcutKeycodeAtIndex(index), shortcutFlagAtIndex(index));
      break;
    case kAppleScriptAction:
      runAppleScript(appleScriptIdAtIndex(index));
      break;
    case kTerminalAction:
      return executeActionAtTerminal(terminalAtIndex(index));
    case kOpenPageAction:
      return services_.openWithApplication(textAt(index, kApplicationKey), textAt(index, kUrlKey));
    default:
      break;
  }
  return true;
}

bool RuleList::executeActionAtTerminal(const std::string& command) {
  // Logged before the start, so the command appears in the log even when bash cannot be started.
  platform::logf("[Mouse Gesture]executeActionAtTerminal terminal is %s", command.c_str());
  return services_.startDetached("/bin/bash", {"-c", command});
}

void RuleList::runAppleScript(const std::string& apple_script_id) {
  // An identifier that is not in the list yields an empty script, which is still handed to the
  // service.
  const ScriptResult result = services_.runScript(scripts_.getScriptById(apple_script_id));
  if (!result.failed) {
    return;
  }
  // The log gets the returned value and the error details, while the user's notification carries
  // only the message.
  platform::logf("Execute Apple Script: returnDescriptor: %s, errorDict: %s", result.value.c_str(),
                 result.error_details.c_str());
  services_.deliverNotification("Strokely AppleScript Error", result.error_message);
}

}  // namespace gesture
