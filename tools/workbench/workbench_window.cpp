/*
 * Lays out the workbench: a tab for each area of the libraries above a shared log. Each page is
 * built once by its own method, and its buttons do little more than read their inputs and call the
 * matching library wrapper. Pages whose requests come from the catalog reuse the request panel and
 * only supply the function that sends the fields. The service page differs in that it turns its
 * inputs into command-line arguments and restarts the local service.
 */
#include "tools/workbench/workbench_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

#include "tools/workbench/request_panel.h"

namespace workbench {

WorkbenchWindow::WorkbenchWindow(const SampleCatalog& catalog,
                                 LibraryCalls& calls,
                                 LocalService& service,
                                 const QString& log_file)
    : catalog_(catalog), calls_(calls), service_(service), log_(new LogView(log_file)) {
  setWindowTitle("Trellis Workbench");
  auto* tabs = new QTabWidget;
  tabs->addTab(windowsPage(), "Windows");
  tabs->addTab(messagesPage(), "Host messages");
  tabs->addTab(chatPage(), "Chat and tray");
  tabs->addTab(sessionPage(), "Sign-in");
  tabs->addTab(gesturesPage(), "Gestures");
  tabs->addTab(bridgesPage(), "Capture, player, collection");
  tabs->addTab(viewerPage(), "Image viewer");
  tabs->addTab(servicePage(), "Service");
  tabs->addTab(librariesPage(), "Libraries");
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(tabs);
  split->addWidget(log_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  setCentralWidget(split);
  // The first tab is current, and its panel hands the focus on to its target list, so a window
  // code can be typed straight away.
  tabs->currentWidget()->setFocus();
  resize(900, 860);
}

QWidget* WorkbenchWindow::windowsPage() {
  // The fields arrive in the table's order, which for windows is "wnd_init_param", then
  // "extra_param".
  auto* panel = new RequestPanel(catalog_.windows(), [this](int code, const auto& fields) {
    calls_.showWindow(code, fields.at(0), fields.at(1));
  });
  // The panel supplies the code chosen at the moment of the click, so the window closed is the one
  // selected, not necessarily the one last sent.
  panel->addAction("Close window", [this](int code) { calls_.closeWindow(code); });
  return panel;
}

QWidget* WorkbenchWindow::messagesPage() {
  // Message tables have a single field, so only the first text is passed on.
  return new RequestPanel(catalog_.messages(), [this](int code, const auto& fields) {
    calls_.receiveBrowserMsg(code, fields.at(0));
  });
}

QWidget* WorkbenchWindow::chatPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* tray = new QGroupBox("Tray item and unread count");
  auto* tray_layout = new QHBoxLayout(tray);
  auto* show = new QPushButton("showVokkoTray");
  auto* close = new QPushButton("closeVokkoTray");
  auto* count = new QSpinBox;
  // The range starts at -1 so that a negative count can be sent too.
  count->setRange(-1, 1000);
  count->setValue(5);
  auto* send_count = new QPushButton("sendUnreadMsgNum");
  // The list type is spelled out because buttons and a spin box have different pointer types, from
  // which none could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{show, close, count, send_count}) {
    tray_layout->addWidget(w);
  }
  tray_layout->addStretch();
  connect(show, &QPushButton::clicked, this, [this] { calls_.showTray(); });
  connect(close, &QPushButton::clicked, this, [this] { calls_.closeTray(); });
  // The spin box is captured by pointer and read on the click, so the count sent is the one shown
  // then.
  connect(send_count, &QPushButton::clicked, this,
          [this, count] { calls_.sendUnreadCount(count->value()); });
  layout->addWidget(tray);
  auto* notifications = new QGroupBox("Chat-message notifications (onVokkoNotification)");
  auto* notification_layout = new QVBoxLayout(notifications);
  // The code is ignored here: tables read without type codes have one target, with code 0.
  notification_layout->addWidget(new RequestPanel(
      catalog_.notifications(),
      [this](int, const auto& fields) { calls_.vokkoNotification(fields.at(0)); }));
  layout->addWidget(notifications, 1);
  return page;
}

QWidget* WorkbenchWindow::sessionPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  auto* cookie = new QLineEdit("session=workbench-cookie-value");
  // The cookie is readable only while it is being edited and masked otherwise.
  cookie->setEchoMode(QLineEdit::PasswordEchoOnEdit);
  auto* uid = new QLineEdit("10086");
  form->addRow("Cookie", cookie);
  form->addRow("User id", uid);
  auto* sign_in = new QPushButton("Sign in (libTrellis and the account agent)");
  auto* sign_out = new QPushButton("Sign out");
  form->addRow(sign_in);
  form->addRow(sign_out);
  form->addRow(
      new QLabel("The account agent answers from the local service; its \"userkey\" "
                 "and the cookie are masked in the log."));
  connect(sign_in, &QPushButton::clicked, this, [this, cookie, uid] {
    // toLongLong() gives 0 for text that is not a number, so such an id is sent as 0.
    calls_.signIn(cookie->text().toStdString(), uid->text().toLongLong());
  });
  connect(sign_out, &QPushButton::clicked, this, [this] { calls_.signOut(); });
  return page;
}

QWidget* WorkbenchWindow::gesturesPage() {
  return new RequestPanel(catalog_.gestures(), [this](int, const auto& fields) {
    calls_.setGestureConfig(fields.at(0));
  });
}

QWidget* WorkbenchWindow::bridgesPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  auto* capture = new QGroupBox("Capture tool (Clipster beside the resource bundle)");
  auto* capture_layout = new QVBoxLayout(capture);
  auto* capture_buttons = new QHBoxLayout;
  auto* init = new QPushButton("initCapture");
  auto* whole = new QPushButton("showCaptureWindow 0");
  auto* area = new QPushButton("showCaptureWindow 1");
  auto* close = new QPushButton("closeCaptureWindow");
  // All four are QPushButton pointers, so the list's type is deduced here, unlike on the chat
  // page.
  for (QPushButton* button : {init, whole, area, close}) {
    capture_buttons->addWidget(button);
  }
  capture_buttons->addStretch();
  capture_layout->addLayout(capture_buttons);
  capture_layout->addWidget(
      new RequestPanel(catalog_.captureSettings(),
                       [this](int, const auto& f) { calls_.updateCaptureSetting(f.at(0)); }));
  connect(init, &QPushButton::clicked, this, [this] { calls_.initCapture(); });
  // The digit on the button is the flag passed: 0 stands for false and 1 for true.
  connect(whole, &QPushButton::clicked, this, [this] { calls_.showCaptureWindow(false); });
  connect(area, &QPushButton::clicked, this, [this] { calls_.showCaptureWindow(true); });
  connect(close, &QPushButton::clicked, this, [this] { calls_.closeCaptureWindow(); });
  layout->addWidget(capture, 1);

  auto* player = new QGroupBox("Video player");
  auto* player_layout = new QHBoxLayout(player);
  auto* pickcode = new QLineEdit("pickcode-demo");
  auto* open_player = new QPushButton("openZelkPlayer");
  auto* close_player = new QPushButton("closeVideoPlayer");
  player_layout->addWidget(pickcode);
  player_layout->addWidget(open_player);
  player_layout->addWidget(close_player);
  // The line edit belongs to the page and outlives this method, so holding its pointer is enough
  // to read the text on each click.
  connect(open_player, &QPushButton::clicked, this,
          [this, pickcode] { calls_.openPlayer(pickcode->text().toStdString()); });
  connect(close_player, &QPushButton::clicked, this, [this] { calls_.closePlayer(); });
  layout->addWidget(player);

  // The counts apply to the bubble (window type 1) shown for the same address.
  auto* collection = new QGroupBox("Cloud collection counts (updateCloudCollectionData)");
  auto* collection_layout = new QFormLayout(collection);
  auto* url = new QLineEdit("https://news.zelk.example/a/1.html");
  collection_layout->addRow("Page", url);
  std::array<QSpinBox*, 5> counts{};
  // The order matters: a label's position is the position of its value in the array sent to the
  // library. There must be as many labels as spin boxes, since the loop runs over the boxes.
  const char* names[] = {"pictures", "videos", "audio", "custom", "magnet links"};
  for (size_t i = 0; i < counts.size(); ++i) {
    counts[i] = new QSpinBox;
    counts[i]->setRange(-1, 9999);
    // The presets run from 1 for pictures to 5 for magnet links, so each count can be told apart
    // in the bubble.
    counts[i]->setValue(static_cast<int>(i) + 1);
    collection_layout->addRow(names[i], counts[i]);
  }
  auto* update = new QPushButton("updateCloudCollectionData");
  collection_layout->addRow(update);
  // The array of pointers is copied into the closure, because the local one is gone by the time
  // the button is clicked.
  connect(update, &QPushButton::clicked, this, [this, url, counts] {
    std::array<int32_t, 5> values{};
    for (size_t i = 0; i < counts.size(); ++i) {
      values[i] = counts[i]->value();
    }
    calls_.updateCloudCollectionData(url->text().toStdString(), values);
  });
  layout->addWidget(collection);
  return page;
}

// Works on its own copy of the text and resumes the search behind each inserted address, so an
// address containing the placeholder could not cause an endless loop. With "host" as the service,
// "$SERVICE/a,$SERVICE/b" first becomes "host/a,$SERVICE/b"; the search goes on from 4, finds the
// next one at 7 and ends with "host/a,host/b". Text without the placeholder comes back unchanged.
std::string WorkbenchWindow::withService(std::string images, const std::string& service) {
  static const std::string placeholder = "$SERVICE";
  for (size_t at = images.find(placeholder); at != std::string::npos;
       at = images.find(placeholder, at + service.size())) {
    images.replace(at, placeholder.size(), service);
  }
  return images;
}

QWidget* WorkbenchWindow::viewerPage() {
  auto* panel = new RequestPanel(catalog_.viewer(), [this](int, const auto& fields) {
    // The address is asked for on each send and put in only now, so the editor keeps showing the
    // placeholder. The cookie is passed as an empty text.
    calls_.showViewer(withService(fields.at(0), service_.httpsUrl().toStdString()), "");
  });
  // These actions concern the viewer as a whole, so they ignore the code the panel passes.
  panel->addAction("Close viewer", [this](int) { calls_.closeViewer(); });
  // The host's answers to a forward request (command 1).
  panel->addAction("Forward: sent", [this](int) { calls_.answerViewerSend(1); });
  panel->addAction("failed", [this](int) { calls_.answerViewerSend(0); });
  panel->addAction("cancelled", [this](int) { calls_.answerViewerSend(-1); });
  return panel;
}

QWidget* WorkbenchWindow::servicePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* address = new QLabel("trellis-service at " + service_.url());
  address->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(address);
  auto* form = new QFormLayout;
  const auto& switches = catalog_.serviceSwitches();
  // `flags` and `switch_values_` run parallel to the catalog's switches: each entry adds to both,
  // with null in the one that does not apply. The restart below relies on equal indexes, so this
  // page must be built only once and neither push may be dropped.
  std::vector<QCheckBox*> flags;
  for (const ServiceSwitch& entry : switches) {
    if (entry.flag) {
      auto* box = new QCheckBox;
      flags.push_back(box);
      switch_values_.push_back(nullptr);
      form->addRow(QString::fromStdString(entry.label), box);
    } else {
      auto* value = new QLineEdit(QString::fromStdString(entry.value));
      flags.push_back(nullptr);
      switch_values_.push_back(value);
      form->addRow(QString::fromStdString(entry.label), value);
    }
  }
  layout->addLayout(form);
  auto* restart = new QPushButton("Restart the service with these switches");
  layout->addWidget(restart);
  auto* version_url = new QPushButton("setVersionUpdateUrl (the service's version information)");
  layout->addWidget(version_url);
  layout->addStretch();
  // `flags` is local and therefore copied into the closure, while the line edits are reached
  // through the member.
  connect(restart, &QPushButton::clicked, this, [this, flags] {
    QStringList args;
    const auto& switches = catalog_.serviceSwitches();
    for (size_t i = 0; i < switches.size(); ++i) {
      const QString option = "--" + QString::fromStdString(switches[i].option);
      // A checked flag adds one argument and a filled text adds two: the option "throttle" with
      // the text "300" gives "--throttle" and "300". An unchecked box falls through to a null line
      // edit and adds nothing, and an empty text leaves its option out.
      if (flags[i] && flags[i]->isChecked()) {
        args << option;
      } else if (switch_values_[i] && !switch_values_[i]->text().isEmpty()) {
        args << option << switch_values_[i]->text();
      }
    }
    // The outcome goes to the shared log either way; the arguments are listed only when the
    // service came up.
    const bool ready = service_.start(args);
    log_->add("service", ready ? "restarted with " + args.join(' ') : "did not start again");
  });
  connect(version_url, &QPushButton::clicked, this, [this] {
    // The address is built on the click from the service's current one, not from the label above.
    calls_.setVersionUpdateUrl((service_.url() + "/browser/version_info").toStdString());
  });
  return page;
}

QWidget* WorkbenchWindow::librariesPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  form->addRow("Folder", new QLabel(QString::fromStdString(calls_.libraries().libdir())));
  // The states are read once, when the page is built; a library that failed to load is listed with
  // its error text.
  for (const LoadedLibrary* library : calls_.libraries().all()) {
    form->addRow(QString::fromStdString(library->name()),
                 new QLabel(library->isLoaded()
                                ? "loaded"
                                : "not loaded: " + QString::fromStdString(library->error())));
  }
  return page;
}

}  // namespace workbench
