#include "gesture_agent/script_engine/script_evaluation.h"

#include <QJSEngine>
#include <QJSValue>
#include <QStringList>

#include <chrono>
#include <string>

#include "gesture_agent/script_engine/script_watchdog.h"

namespace {

std::string text(const QString& value) {
  return value.toStdString();
}

}  // namespace

void strokely_evaluate_script(const char* source,
                              size_t size,
                              int64_t time_limit_ms,
                              gesture::ScriptResult* result) {
  const std::chrono::milliseconds time_limit(time_limit_ms);
  QJSEngine engine;
  engine.installExtensions(QJSEngine::ConsoleExtension);
  QStringList stack;
  bool stopped = false;
  QJSValue value;
  {
    gesture::ScriptWatchdog watchdog(engine, time_limit);
    value = engine.evaluate(QString::fromUtf8(source, static_cast<qsizetype>(size)),
                            "gesture-script", 1, &stack);
    stopped = watchdog.finish();
  }
  *result = {};
  if (stopped) {
    result->failed = true;
    result->error_message =
        "the script ran longer than " + std::to_string(time_limit.count()) + " ms and was stopped";
    result->error_details = "{name = TimeLimit; message = " + result->error_message + "}";
    return;
  }
  result->value = text(value.toString());
  if (!value.isError() && stack.isEmpty()) {
    return;
  }
  result->failed = true;
  // An Error object carries its message; anything else that was thrown is its own message.
  result->error_message =
      value.isError() ? text(value.property("message").toString()) : result->value;
  result->error_details = "{name = " + text(value.property("name").toString()) +
                          "; message = " + result->error_message +
                          "; line = " + text(value.property("lineNumber").toString()) +
                          "; stack = " + text(stack.join(" ")) + "}";
}
