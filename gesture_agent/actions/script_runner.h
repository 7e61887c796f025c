#pragma once

#include <string>

#include "gesture_agent/rules/action_services.h"

namespace gesture {

// Runs the source text of a user script with the desktop's script engine (JavaScript, QJSEngine;
// `console` is available). Each run gets a fresh engine, so scripts do not see each other's
// globals. Synchronous, on the calling thread.
class ScriptRunner {
 public:
  ScriptResult run(const std::string& source) const;
};

}  // namespace gesture
