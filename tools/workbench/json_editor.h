#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

namespace workbench {

// A text field for one request field; when the field must be JSON, a syntax error is shown
// under it (with its line and column) as the text changes.
class JsonEditor : public QWidget {
  Q_OBJECT

 public:
  JsonEditor(const QString& title, QWidget* parent = nullptr);

  void setJsonRequired(bool required);
  void setText(const QString& text);
  std::string text() const;
  // Empty when the text may be sent: JSON (or empty) where JSON is required.
  QString error() const { return error_; }

  // Where in `text` its JSON fails, or "" when it parses (an empty text parses).
  static QString syntaxError(const std::string& text);

 signals:
  void validityChanged();

 private:
  void check();

  QPlainTextEdit* edit_;
  QLabel* status_;
  bool json_required_ = true;
  QString error_;
};

}  // namespace workbench
