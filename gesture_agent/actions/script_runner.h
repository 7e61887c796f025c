#pragma once

#include <chrono>
#include <string>

#include "gesture_agent/rules/action_services.h"

namespace gesture {

// Runs the source text of a user script with the desktop's script engine (JavaScript, QJSEngine;
// `console` is available). Each run gets a fresh engine, so scripts do not see each other's
// globals. Synchronous, on the calling thread; a script still running after the time limit is
// stopped and fails, so that a script that never ends cannot freeze the agent.
class ScriptRunner {
 public:
  // The limit of the "kScriptTimeLimit" setting (seconds; 0 or less for none).
  ScriptRunner();
  explicit ScriptRunner(std::chrono::milliseconds time_limit);

  ScriptResult run(const std::string& source) const;

 private:
  std::chrono::milliseconds time_limit_;
};

}  // namespace gesture
