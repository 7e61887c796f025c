// trellis-workbench: opens, drives and watches every window and message of the libraries from
// one window, with the libraries loaded as a browser loads them.
//
//   trellis-workbench [--libdir DIR] [--log-file FILE] [--tour OUTPUT_DIR]
//
// --tour sends the first sample of every window type and every sample of the host messages and
// notifications in turn, saves one PNG per window and a contact sheet into
// OUTPUT_DIR, prints where they are and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "tools/hostkit/deliverables.h"
#include "tools/workbench/event_log.h"
#include "tools/workbench/library_calls.h"
#include "tools/workbench/local_service.h"
#include "tools/workbench/output_capture.h"
#include "tools/workbench/sample_catalog.h"
#include "tools/workbench/window_tour.h"
#include "tools/workbench/workbench_window.h"

namespace {

constexpr const char* kBrowserVersion = "125.0.6422.61";

bool loadCatalog(workbench::SampleCatalog* catalog) {
  QFile file(":/workbench/samples.json");
  std::string error;
  if (!file.open(QIODevice::ReadOnly) || !catalog->parse(file.readAll().toStdString(), &error)) {
    std::fprintf(stderr, "trellis-workbench: bad sample catalog: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The libraries log to standard error, which the workbench shows in its log.
  setenv("TRELLIS_LOG", "stderr", 0);
  QApplication app(argc, argv);
  QApplication::setApplicationName("trellis-workbench");
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption libdir_option("libdir", "Folder of the libraries.", "DIR",
                                         TRELLIS_BUILD_DIR);
  const QCommandLineOption log_option("log-file", "Also append the log to FILE.", "FILE");
  const QCommandLineOption tour_option("tour", "Save every window as PNG into DIR and quit.",
                                       "DIR");
  parser.addOptions({libdir_option, log_option, tour_option});
  parser.process(app);

  workbench::SampleCatalog catalog;
  if (!loadCatalog(&catalog)) {
    return 2;
  }

  // Standard error always passes through, so that a fatal message is never lost; a tour keeps
  // standard output for its own report.
  const bool touring = parser.isSet(tour_option);
  workbench::OutputCapture captured_stderr(STDERR_FILENO, true);
  workbench::LocalService service(TRELLIS_SERVICE_PROGRAM);
  QObject::connect(&service, &workbench::LocalService::event, [](const QString& line) {
    workbench::EventLog::instance().add("service", line);
  });
  if (!service.start({})) {
    std::fprintf(stderr, "trellis-workbench: the local service did not start\n");
    return 1;
  }
  // Read by the libraries when they load: they trust the service and ask it for accounts.
  if (!std::getenv("TRELLIS_SETTINGS")) {
    setenv("TRELLIS_SETTINGS", service.settingsFile().toLocal8Bit().constData(), 1);
  }

  const Deliverables libraries(QDir(parser.value(libdir_option)).absolutePath().toStdString());
  workbench::LibraryCalls calls(libraries);
  workbench::WorkbenchWindow window(catalog, calls, service, parser.value(log_option));
  QObject::connect(&workbench::EventLog::instance(), &workbench::EventLog::added, &window.log(),
                   &workbench::LogView::add);
  QObject::connect(&captured_stderr, &workbench::OutputCapture::line, &window.log(),
                   [&window](const QString& line) { window.log().add("library log", line); });
  workbench::OutputCapture captured_stdout(STDOUT_FILENO, !touring);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a pipe now: lines should not wait in a buffer
  QObject::connect(&captured_stdout, &workbench::OutputCapture::line, &window.log(),
                   [&window](const QString& line) { window.log().add("library output", line); });
  for (const LoadedLibrary* library : libraries.all()) {
    window.log().add(
        "call",
        QString::fromStdString(library->name()) +
            (library->isLoaded() ? " loaded"
                                 : " not loaded: " + QString::fromStdString(library->error())));
  }
  if (!libraries.trellis().isLoaded()) {
    return 1;
  }
  calls.init(kBrowserVersion);
  window.show();

  if (touring) {
    // Signed in, as the samples' user, so that the windows show their signed-in look.
    calls.signIn("session=workbench-tour-cookie", 10086);
    auto* tour = new workbench::WindowTour(
        workbench::tourOf(catalog, calls, service.httpsUrl().toStdString()), &window,
        QDir(parser.value(tour_option)),
        [&captured_stdout](const QString& line) { captured_stdout.writeThrough(line); });
    tour->start([](int saved) { QApplication::exit(saved > 0 ? 0 : 1); });
  }
  return QApplication::exec();
}
