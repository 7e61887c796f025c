#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace ui::test {

// Counts the events that reach an object (its own, or passed up to it by a child) and match a
// test. It only watches: every event goes on as before.
class EventCounter : public QObject {
 public:
  using Match = std::function<bool(const QEvent&)>;

  EventCounter(QObject& watched, Match match) : match_(std::move(match)) {
    watched.installEventFilter(this);
  }
  EventCounter(QObject& watched, QEvent::Type type)
      : EventCounter(watched, [type](const QEvent& event) { return event.type() == type; }) {}

  int count() const { return count_; }

 protected:
  // QObject:
  bool eventFilter(QObject*, QEvent* event) override {
    count_ += match_(*event) ? 1 : 0;
    return false;
  }

 private:
  Match match_;
  int count_ = 0;
};

}  // namespace ui::test
