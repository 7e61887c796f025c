#include "gesture_agent/actions/script_runner.h"

#include <QJSEngine>
#include <QJSValue>
#include <QStringList>

namespace gesture {
namespace {

std::string text(const QString& value) {
  return value.toStdString();
}

}  // namespace

ScriptResult ScriptRunner::run(const std::string& source) const {
  QJSEngine engine;
  engine.installExtensions(QJSEngine::ConsoleExtension);
  QStringList stack;
  const QJSValue value =
      engine.evaluate(QString::fromStdString(source), "gesture-script", 1, &stack);
  ScriptResult result;
  result.value = text(value.toString());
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
