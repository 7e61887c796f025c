#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gesture {

// What a finished user script left behind.
struct ScriptResult {
  bool failed = false;
  std::string value;          // the result as text
  std::string error_message;  // what went wrong, for the user
  std::string error_details;  // everything the runner said about the error, for the log
};

// The system services the rule actions use. RuleList decides what to do; an implementation of
// this interface does it (the desktop's in the agent, a recording one in tests).
class ActionServices {
 public:
  virtual ~ActionServices() = default;

  // Posts a key press and release with the modifiers held (X11 keysym and modifier mask).
  virtual void postShortcut(uint32_t keysym, uint32_t modifier_mask) = 0;
  // Compiles and runs a user script on the calling thread.
  virtual ScriptResult runScript(const std::string& source) = 0;
  virtual void deliverNotification(const std::string& title, const std::string& text) = 0;
  // Starts a program without waiting for it or looking at its result; false when it cannot be
  // started.
  virtual bool startDetached(const std::string& program,
                             const std::vector<std::string>& arguments) = 0;
  // Opens `address` with the application whose desktop entry has `application` as identifier or
  // name; false (logged) when there is none or it cannot be launched.
  virtual bool openWithApplication(const std::string& application, const std::string& address) = 0;

  // The services of this desktop, created on first use.
  static ActionServices& system();
};

}  // namespace gesture
