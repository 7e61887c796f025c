#pragma once

#include <QLineEdit>
#include <QMainWindow>

#include <vector>

#include "tools/workbench/library_calls.h"
#include "tools/workbench/local_service.h"
#include "tools/workbench/log_view.h"
#include "tools/workbench/sample_catalog.h"

namespace workbench {

// The workbench's one window: a page per kind of request, built from the sample catalog, and
// the live log below them.
class WorkbenchWindow : public QMainWindow {
  Q_OBJECT

 public:
  WorkbenchWindow(const SampleCatalog& catalog,
                  LibraryCalls& calls,
                  LocalService& service,
                  const QString& log_file);

  LogView& log() { return *log_; }

  // An image list with "$SERVICE" replaced by the local service's HTTPS address.
  static std::string withService(std::string images, const std::string& service);

 private:
  QWidget* windowsPage();
  QWidget* messagesPage();
  QWidget* chatPage();
  QWidget* sessionPage();
  QWidget* gesturesPage();
  QWidget* bridgesPage();
  QWidget* viewerPage();
  QWidget* servicePage();
  QWidget* librariesPage();

  const SampleCatalog& catalog_;
  LibraryCalls& calls_;
  LocalService& service_;
  LogView* log_;
  std::vector<QLineEdit*> switch_values_;
};

}  // namespace workbench
