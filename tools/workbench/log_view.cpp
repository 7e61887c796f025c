/*
 * Keeps recent log lines in memory beside the text box that shows them, so that a changed filter
 * can rebuild the view from lines it had hidden. A new line is stored, written to the log file if
 * there is one, and shown only if it matches the filter.
 */
#include "tools/workbench/log_view.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace workbench {

LogView::LogView(const QString& log_file, QWidget* parent)
    : QWidget(parent), filter_(new QLineEdit), text_(new QPlainTextEdit) {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel("Filter"));
  filter_->setPlaceholderText("callback, library log, library output, call, service, or any text");
  filter_->setClearButtonEnabled(true);
  bar->addWidget(filter_, 1);
  auto* clear = new QPushButton("Clear");
  bar->addWidget(clear);
  layout->addLayout(bar);
  text_->setReadOnly(true);
  // The same limit as for lines_, so the box never shows more lines than are kept in memory.
  text_->setMaximumBlockCount(static_cast<int>(kMaxLines));
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(text_);
  connect(filter_, &QLineEdit::textChanged, this, &LogView::refilter);
  // Clears memory as well as the view, or the next filter change would bring the lines back; the
  // log file keeps them.
  connect(clear, &QPushButton::clicked, this, [this] {
    lines_.clear();
    text_->clear();
  });
  if (!log_file.isEmpty()) {
    // If the file can't be opened, file_ stays null and add skips the writing.
    file_ = std::fopen(log_file.toLocal8Bit().constData(), "a");
  }
}

LogView::~LogView() {
  if (file_) {
    std::fclose(file_);
  }
}

void LogView::add(const QString& source, const QString& text) {
  lines_.push_back({source, text});
  if (lines_.size() > kMaxLines) {
    lines_.pop_front();
  }
  const Line& line = lines_.back();
  if (file_) {
    std::fprintf(file_, "%s\n", format(line).toUtf8().constData());
    // Flushed line by line, so the file is up to date even if the process crashes.
    std::fflush(file_);
  }
  if (matches(line)) {
    text_->appendPlainText(format(line));
  }
}

QString LogView::format(const Line& line) const {
  // Both parts go into one arg call, so a "%2" in the source is not taken for a placeholder.
  return QStringLiteral("[%1] %2").arg(line.source, line.text);
}

bool LogView::matches(const Line& line) const {
  const QString filter = filter_->text();
  // A part of the source is enough: "call" also finds lines from "callback".
  return filter.isEmpty() || line.source.contains(filter, Qt::CaseInsensitive) ||
         line.text.contains(filter, Qt::CaseInsensitive);
}

void LogView::refilter() {
  text_->clear();
  for (const Line& line : lines_) {
    if (matches(line)) {
      text_->appendPlainText(format(line));
    }
  }
}

}  // namespace workbench
