#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <deque>

namespace workbench {

// The live log: every event line with its source, narrowed by a filter text (matched against
// source and text, case-insensitive). With a log file, every line is also appended there.
class LogView : public QWidget {
  Q_OBJECT

 public:
  explicit LogView(const QString& log_file, QWidget* parent = nullptr);
  ~LogView() override;

  void add(const QString& source, const QString& text);

 private:
  struct Line {
    QString source;
    QString text;
  };
  QString format(const Line& line) const;
  bool matches(const Line& line) const;
  void refilter();

  QLineEdit* filter_;
  QPlainTextEdit* text_;
  std::deque<Line> lines_;  // the newest kMaxLines
  static constexpr size_t kMaxLines = 20000;
  std::FILE* file_ = nullptr;
};

}  // namespace workbench
