#pragma once

#include <QDir>
#include <QObject>
#include <QWidget>

#include <functional>

#include "tools/gallery/contact_sheet.h"
#include "tools/workbench/library_calls.h"
#include "tools/workbench/sample_catalog.h"

namespace workbench {

// Opens every window type with its first sample, one after another, and saves what appears:
// one PNG per window and a contact sheet of all of them. Types whose window is not built yet
// show nothing and are listed as such.
class WindowTour : public QObject {
  Q_OBJECT

 public:
  WindowTour(const RequestTable& windows, LibraryCalls& calls, QWidget* workbench, QDir output);

  // Runs on the event loop; `done` gets the number of windows saved.
  void start(std::function<void(int saved)> done);

 private:
  void showNext();
  void capture();

  const RequestTable& windows_;
  LibraryCalls& calls_;
  QWidget* workbench_;
  QDir output_;
  gallery::ContactSheet sheet_{1.0};
  size_t next_ = 0;
  int saved_ = 0;
  std::function<void(int)> done_;
};

}  // namespace workbench
