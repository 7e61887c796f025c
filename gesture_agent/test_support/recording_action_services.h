/*
 * Lets tests see which requests were made of the action services without carrying them out. Each
 * override appends its arguments to the list of its kind, and those that return a value answer
 * with a public field the test can set beforehand. Order is kept within a list but not between
 * lists, and nothing is cleared between calls.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gesture_agent/rules/action_services.h"

namespace gesture {

// ActionServices that records every request instead of touching the desktop; scripts answer
// with `script_result`.
class RecordingActionServices : public ActionServices {
 public:
  struct Shortcut {
    uint32_t keysym;
    uint32_t modifiers;
    // Lets a test compare recorded shortcuts with expected ones directly, keysym and modifiers
    // together.
    bool operator==(const Shortcut&) const = default;
  };
  struct Notice {
    std::string title;
    std::string text;
  };
  struct Launch {
    std::string program;
    std::vector<std::string> arguments;
  };

  // ActionServices:
  void postShortcut(uint32_t keysym, uint32_t modifier_mask) override {
    shortcuts.push_back({keysym, modifier_mask});
  }
  ScriptResult runScript(const std::string& source) override {
    scripts.push_back(source);
    return script_result;
  }
  void deliverNotification(const std::string& title, const std::string& text) override {
    notices.push_back({title, text});
  }
  bool startDetached(const std::string& program,
                     const std::vector<std::string>& arguments) override {
    launches.push_back({program, arguments});
    return start_result;
  }
  bool openWithApplication(const std::string& application, const std::string& address) override {
    opens.push_back({application, address});
    return open_result;
  }

  size_t actionCount() const {
    // Notices are left out, so a test can expect zero actions even when a notification was
    // delivered.
    return shortcuts.size() + scripts.size() + launches.size() + opens.size();
  }

  std::vector<Shortcut> shortcuts;
  std::vector<std::string> scripts;
  std::vector<Notice> notices;
  std::vector<Launch> launches;
  std::vector<std::pair<std::string, std::string>> opens;  // application, address
  ScriptResult script_result;
  // Set to false before the call to play a failed start; the launch is recorded either way.
  bool start_result = true;
  bool open_result = true;
};

}  // namespace gesture
