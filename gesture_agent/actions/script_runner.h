#pragma once

#include <chrono>
#include <string>

#include "gesture_agent/rules/action_services.h"

namespace gesture {

// Runs the source text of a user script with the desktop's script engine (JavaScript, QJSEngine;
// `console` is available). Each run gets a fresh engine, so scripts do not see each other's
// globals. Synchronous, on the calling thread; a script still running after the time limit is
// stopped and fails, so that a script that never ends cannot freeze the agent.
//
// The engine lives in a module of its own (strokely_script_engine.so, beside the agent's
// program), loaded at the first run: an agent whose rules run no script never maps the
// JavaScript engine and the libraries it brings. A module that cannot be loaded fails every run
// with a logged reason.
class ScriptRunner {
 public:
  // The limit of the "kScriptTimeLimit" setting (seconds; 0 or less for none).
  ScriptRunner();
  // The module beside the running program unless `engine_module` names another.
  explicit ScriptRunner(std::chrono::milliseconds time_limit, std::string engine_module = {});

  ScriptResult run(const std::string& source) const;

  // File name of the engine module.
  static constexpr char kEngineModuleName[] = "strokely_script_engine.so";

 private:
  std::chrono::milliseconds time_limit_;
  std::string engine_module_;
};

}  // namespace gesture
