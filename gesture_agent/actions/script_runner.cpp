#include "gesture_agent/actions/script_runner.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "gesture_agent/script_engine/script_evaluation.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"

namespace gesture {
namespace {

// The setting in seconds, kept to at most a day (a wait longer than the clock can hold would
// end at once).
std::chrono::milliseconds limitFromSettings() {
  constexpr double kLongestSeconds = 24 * 60 * 60;
  const double seconds = platform::Settings::instance().number("kScriptTimeLimit");
  // The cap comes before the multiplication and the cast, so a huge setting cannot overflow: 2.5
  // gives 2500 ms, 1e9 gives 86400000 ms.
  return std::chrono::milliseconds(static_cast<int64_t>(std::min(seconds, kLongestSeconds) * 1000));
}

// Empty when the program's own path cannot be read: a bare file name would have the loader
// search its library path for some other module of that name.
std::string moduleBesideProgram() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) {
    return {};
  }
  return (program.parent_path() / ScriptRunner::kEngineModuleName).string();
}

// The engine's entry in `module`, loaded by the first call and found loaded by the later ones;
// null when it cannot be loaded (`reason` says why). The module is never unloaded: the engine's
// libraries do not support it.
EvaluateScriptFunction engineEntry(const std::string& module, std::string& reason) {
  if (module.empty()) {
    reason = "the agent's own program could not be found";
    return nullptr;
  }
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    reason = error ? error : "unknown error";
    return nullptr;
  }
  auto* entry = reinterpret_cast<EvaluateScriptFunction>(dlsym(handle, kEvaluateScriptSymbol));
  if (!entry) {
    reason = std::string("no ") + kEvaluateScriptSymbol + " in " + module;
  }
  return entry;
}

}  // namespace

ScriptRunner::ScriptRunner() : ScriptRunner(limitFromSettings()) {}

ScriptRunner::ScriptRunner(std::chrono::milliseconds time_limit, std::string engine_module)
    : time_limit_(time_limit),
      engine_module_(engine_module.empty() ? moduleBesideProgram() : std::move(engine_module)) {}

ScriptResult ScriptRunner::run(const std::string& source) const {
  std::string reason;
  const EvaluateScriptFunction evaluate = engineEntry(engine_module_, reason);
  ScriptResult result;
  if (!evaluate) {
    platform::logf("[Strokely]the script engine could not be loaded: %s", reason.c_str());
    result.failed = true;
    result.error_message = "the script engine could not be loaded";
    result.error_details = "{name = EngineUnavailable; message = " + reason + "}";
    return result;
  }
  evaluate(source.data(), source.size(), time_limit_.count(), &result);
  return result;
}

}  // namespace gesture
