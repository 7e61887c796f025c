/*
 * Checks the text of a plain text box as it changes and shows the parser's message below it.
 * Edits, new text and a change of the JSON requirement all lead to the same check, which gets its
 * verdict from a static parse function and stores it. Listeners are told when the stored message
 * changes.
 */
#include "tools/workbench/json_editor.h"

#include <QFontDatabase>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace workbench {

JsonEditor::JsonEditor(const QString& title, QWidget* parent)
    : QWidget(parent), edit_(new QPlainTextEdit), status_(new QLabel) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(title));
  edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  edit_->setObjectName(title);
  layout->addWidget(edit_);
  status_->setStyleSheet("color: #b00020");
  status_->setWordWrap(true);
  layout->addWidget(status_);
  connect(edit_, &QPlainTextEdit::textChanged, this, &JsonEditor::check);
}

void JsonEditor::setJsonRequired(bool required) {
  json_required_ = required;
  check();
}

void JsonEditor::setText(const QString& text) {
  edit_->setPlainText(text);
  check();
}

std::string JsonEditor::text() const {
  return edit_->toPlainText().toStdString();
}

QString JsonEditor::syntaxError(const std::string& text) {
  // Blank text is accepted here, before the parser would reject it as an unexpected end of input.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    return {};
  }
  try {
    [[maybe_unused]] const auto parsed = nlohmann::json::parse(text);
    return {};
  } catch (const nlohmann::json::parse_error& failure) {
    // byte is one past the offending character; lines count from 1.
    const size_t at = std::min(failure.byte > 0 ? failure.byte - 1 : 0, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    // Searching from at - 1 keeps an offending newline on the line it ends.
    const size_t line_start = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t column = line_start == std::string::npos || at == 0 ? at + 1 : at - line_start;
    return QStringLiteral("line %1, column %2: %3")
        .arg(line)
        .arg(column)
        .arg(QString::fromStdString(failure.what()));
  }
}

void JsonEditor::check() {
  const QString error = json_required_ ? syntaxError(text()) : QString();
  status_->setText(error);
  status_->setVisible(!error.isEmpty());
  // Messages are compared, not just valid against invalid, so an error that moves to another
  // column is signalled too.
  if (error != error_) {
    error_ = error;
    emit validityChanged();
  }
}

}  // namespace workbench
