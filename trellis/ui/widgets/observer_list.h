#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace trellis {

// Observers of one kind, notified in the order they were added. An observer that is also a
// QObject (every widget is) and is destroyed without being removed is skipped, never called.
template <typename Observer>
class ObserverList {
 public:
  void add(Observer* observer) {
    if (observer) {
      QObject* object = dynamic_cast<QObject*>(observer);
      entries_.push_back({QPointer<QObject>(object), object != nullptr, observer});
    }
  }

  void remove(Observer* observer) {
    std::erase_if(entries_, [observer](const Entry& e) { return e.observer == observer; });
  }

  // Calls `notify` on every live observer; observers may add or remove others meanwhile.
  template <typename Notify>
  void forEach(Notify notify) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
      if ((!entry.guarded || entry.object) && contains(entry.observer)) {
        notify(*entry.observer);
      }
    }
  }

  void clear() { entries_.clear(); }

 private:
  struct Entry {
    QPointer<QObject> object;
    bool guarded;
    Observer* observer;
  };

  bool contains(Observer* observer) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [observer](const Entry& e) { return e.observer == observer; });
  }

  std::vector<Entry> entries_;
};

}  // namespace trellis
