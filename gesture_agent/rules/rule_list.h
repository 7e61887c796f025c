#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json_reader.h"

namespace gesture {

class ActionServices;
class AppleScriptsList;

// Action types of a rule record.
enum RuleActionType : uint32_t {
  kShortcutAction = 0,
  kAppleScriptAction = 1,
  kTerminalAction = 2,
  // Opens the address under "url" with the application named under "application" (its desktop
  // entry's identifier or name).
  kOpenPageAction = 3,
};

// The agent's ordered gesture rules: which rule a gesture string matches and what its action
// does. Each rule is a key-value record ("direction", "actionType", "shortcut_code" (X11 keysym),
// "shortcut_flag" (X11 modifier mask), "apple_script_id", "terminal", "application", "url", "note",
// "enabled"); values
// of the wrong kind read as absent. Main thread. Indices outside the list read as empty and are
// not written.
class RuleList {
 public:
  // An empty list whose actions run through `services`, scripts looked up in `scripts`.
  RuleList(ActionServices& services, AppleScriptsList& scripts);
  RuleList(const RuleList&) = delete;
  RuleList& operator=(const RuleList&) = delete;

  // The agent's list: the desktop's services and the shared scripts, filled with the defaults on
  // first use with the application name the source gives at that moment.
  static RuleList& sharedRulesList();
  // The notes of the default rules (initData), known without making a list.
  static std::vector<std::string> defaultNotes();
  // Where the shared list asks for the browser's application name (the agent's setting).
  static void setApplicationNameSource(std::function<std::string()> source);

  // Replaces the rules with the array of records in a stored blob (JSON text). A blob that is
  // not an array empties the list; entries that are not records are left out. Returns false
  // when the blob was unreadable.
  bool initWithNsData(std::string_view blob);
  // Replaces the rules with the defaults; the home-page rule opens the page with the browser
  // named `application_name`.
  void initData(const std::string& application_name);

  void addRule(const std::string& direction,
               uint32_t action_type,
               uint32_t shortcut_key_code,
               uint32_t shortcut_flag,
               const std::string& apple_script_id,
               const std::string& terminal,
               const std::optional<std::string>& note);
  void addShortCutRule(const std::string& direction,
                       uint32_t key_code,
                       uint32_t flag,
                       const std::optional<std::string>& note);
  void addAppleScriptRule(const std::string& direction,
                          const std::string& apple_script_id,
                          const std::optional<std::string>& note);
  void addTerminalRule(const std::string& direction,
                       const std::string& terminal,
                       const std::optional<std::string>& note);
  void addOpenPageRule(const std::string& direction,
                       const std::string& application,
                       const std::string& url,
                       const std::optional<std::string>& note);

  void removeRuleAtIndex(int index);
  // Takes the rule at `from` out and puts it at `to`, or at the end when `to` is past it.
  void moveRuleFrom(int from, int to);
  int count() const;
  void clear();

  std::string directionAtIndex(int index) const;
  // -1 when the record has no action type.
  int32_t actionTypeAtIndex(int index) const;
  std::string noteAtIndex(int index) const;
  std::string terminalAtIndex(int index) const;
  std::string appleScriptIdAtIndex(int index) const;
  uint32_t shortcutKeycodeAtIndex(int index) const;
  uint32_t shortcutFlagAtIndex(int index) const;
  // A record without the key counts as enabled and is given enabled = true.
  bool enabledAtIndex(int index);

  // Makes the rule a shortcut rule; its other action keys stay.
  void setShortcutWithKeycode(uint32_t key_code, uint32_t flag, int index);
  void setDirection(const std::string& direction, int index);
  void setNote(const std::string& note, int index);
  // Changes the script identifier only, not the action type.
  void setAppleScriptId(const std::string& apple_script_id, int index);

  // Runs the first enabled rule whose direction matches `gesture` (case-sensitive); false when
  // none does, or when its action could not be carried out (the click then goes to the browser).
  bool handleGesture(const std::string& gesture);
  // Index of the first rule, enabled or not, whose direction matches `gesture`, or -1.
  int suitedRuleWithGesture(const std::string& gesture) const;
  // Runs the rule's action; false when it could not be carried out: a command that cannot be
  // started, a page whose application cannot be launched. A script that fails tells the user
  // itself and counts as run.
  bool executeActionAt(int index);
  // Starts `command` with /bin/bash -c without waiting for it; false when bash cannot start.
  bool executeActionAtTerminal(const std::string& command);

 private:
  const platform::Json* record(int index) const;
  platform::Json* record(int index);
  std::string textAt(int index, std::string_view key) const;
  uint32_t unsignedAt(int index, std::string_view key) const;
  bool matches(int index, const std::string& gesture) const;
  void runAppleScript(const std::string& apple_script_id);

  ActionServices& services_;
  AppleScriptsList& scripts_;
  std::vector<platform::Json> rules_;
};

}  // namespace gesture
