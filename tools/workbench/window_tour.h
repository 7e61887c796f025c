#pragma once

#include <QDir>
#include <QObject>
#include <QWidget>

#include <functional>

#include "tools/gallery/contact_sheet.h"
#include "tools/workbench/library_calls.h"
#include "tools/workbench/sample_catalog.h"

#include <vector>

namespace workbench {

// One request of the tour and the name its picture is saved under.
struct TourStep {
  QString row;    // the contact sheet's row
  QString label;  // "16 version"
  QString file;   // "window-16-version"
  std::function<void()> send;
};

// The first sample of every window type and every host message: what each shows.
// "$SERVICE" in the viewer's image lists becomes `service`.
std::vector<TourStep> tourOf(const SampleCatalog& catalog,
                             LibraryCalls& calls,
                             const std::string& service);

// Sends the steps one after another and saves what appears: one PNG per window and a contact
// sheet of all of them. A request whose receiver is not built yet shows nothing and is listed
// as such.
class WindowTour : public QObject {
  Q_OBJECT

 public:
  // `report` tells the person running the tour what was saved (one line each).
  WindowTour(std::vector<TourStep> steps,
             QWidget* workbench,
             QDir output,
             std::function<void(const QString&)> report);

  // Runs on the event loop; `done` gets the number of windows saved.
  void start(std::function<void(int saved)> done);

 private:
  void showNext();
  void capture();

  std::vector<TourStep> steps_;
  QWidget* workbench_;
  QDir output_;
  gallery::ContactSheet sheet_{1.0};
  size_t next_ = 0;
  QString row_;
  int saved_ = 0;
  std::function<void(int)> done_;
  std::function<void(const QString&)> report_;
};

}  // namespace workbench
