/*
 * Evaluates a script while a watchdog thread holds the time limit, then turns the outcome into a
 * ScriptResult. A stop by the watchdog is handled first, then success, then a thrown value.
 */
#include "gesture_agent/actions/script_runner.h"

#include <QJSEngine>
#include <QJSValue>
#include <QStringList>

#include <algorithm>

#include "gesture_agent/actions/script_watchdog.h"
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

std::string text(const QString& value) {
  return value.toStdString();
}

}  // namespace

ScriptRunner::ScriptRunner() : ScriptRunner(limitFromSettings()) {}

ScriptRunner::ScriptRunner(std::chrono::milliseconds time_limit) : time_limit_(time_limit) {}

ScriptResult ScriptRunner::run(const std::string& source) const {
  QJSEngine engine;
  engine.installExtensions(QJSEngine::ConsoleExtension);
  QStringList stack;
  bool stopped = false;
  QJSValue value;
  {
    ScriptWatchdog watchdog(engine, time_limit_);
    value = engine.evaluate(QString::fromStdString(source), "gesture-script", 1, &stack);
    // finish() joins the watchdog thread, so nothing can interrupt the engine after this block.
    stopped = watchdog.finish();
  }
  ScriptResult result;
  if (stopped) {
    result.failed = true;
    result.error_message =
        "the script ran longer than " + std::to_string(time_limit_.count()) + " ms and was stopped";
    result.error_details = "{name = TimeLimit; message = " + result.error_message + "}";
    return result;
  }
  result.value = text(value.toString());
  // A thrown string is not an Error, so the value alone looks like a normal result; the stack,
  // filled only when something was thrown, tells them apart.
  if (!value.isError() && stack.isEmpty()) {
    return result;
  }
  result.failed = true;
  // An Error object carries its message; anything else that was thrown is its own message.
  result.error_message =
      value.isError() ? text(value.property("message").toString()) : result.value;
  result.error_details = "{name = " + text(value.property("name").toString()) +
                         "; message = " + result.error_message +
                         "; line = " + text(value.property("lineNumber").toString()) +
                         "; stack = " + text(stack.join(" ")) + "}";
  return result;
}

}  // namespace gesture
