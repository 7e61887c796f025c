// Commands that look at the libraries' windows and act on them as a user would: list windows,
// read the texts and controls of one window, click a control by its title, press a key.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <string>

#include "tools/host/library_commands.h"
#include "tools/host/main_loop.h"
#include "tools/host/output.h"

namespace {

// Must run on the main thread, as widgets may be touched only there; the commands below call it
// inside runAndWait. The title has to match exactly, and of several windows with one title the
// first in Qt's list is taken.
QWidget* visibleWindow(const std::string& title) {
  // The host's main creates no QApplication, so until one exists there is no window to find.
  if (!QApplication::instance()) {
    return nullptr;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle().toStdString() == title) {
      return widget;
    }
  }
  return nullptr;
}

// What assistive technology would read for the widget: its accessible name, else its text.
std::string accessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  // A widget without an accessible interface gets an empty name.
  return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

// isVisibleTo looks at the widget and its parents below the window, so a control on a hidden page
// does not count as shown; the second test covers the window itself being hidden.
bool isShown(QWidget* widget, QWidget* window) {
  return widget->isVisibleTo(window) && window->isVisible();
}

nlohmann::ordered_json describe(QWidget* widget, QWidget* window) {
  // Mapped to the window, so x and y count from its top left corner and not from the screen's.
  const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
  return {{"class", widget->metaObject()->className()},
          {"name", accessibleName(widget)},
          {"enabled", widget->isEnabled()},
          {"x", r.x()},
          {"y", r.y()},
          {"width", r.width()},
          {"height", r.height()}};
}

// Searches children at every depth. Disabled or hidden controls are passed over, so a later
// enabled one with the same name can still be found.
QWidget* controlNamed(QWidget* window, const std::string& name) {
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (isShown(child, window) && child->isEnabled() && accessibleName(child) == name) {
      return child;
    }
  }
  return nullptr;
}

// A pointer that enters the control, presses and releases at its centre.
void clickCentre(QWidget* widget) {
  // Floating point keeps half pixels: a control 25 wide is clicked at 12.5.
  const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(local);
  // Enter and move come before the press, so a control that follows the pointer has seen it
  // arrive.
  QEnterEvent enter(local, local, global);
  QApplication::sendEvent(widget, &enter);
  QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  // The left button caused this event but is no longer held, hence LeftButton followed by
  // NoButton; in the press both are LeftButton.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

int keyCode(const std::string& name) {
  if (name == "Escape") {
    return Qt::Key_Escape;
  }
  if (name == "Return") {
    return Qt::Key_Return;
  }
  // Zero stands for an unknown name, and the key command then sends nothing.
  return 0;
}

}  // namespace

void addUiCommands(CommandTable& table) {
  table.add("windows", 0, "", [](const Args&) {
    // Starts as an empty array, so that with no windows the result prints as [] and not null.
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    main_loop::runAndWait([&] {
      if (!QApplication::instance()) {
        return;
      }
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
          // For a top-level widget this is in screen coordinates and leaves out the window frame.
          const QRect g = widget->geometry();
          windows.push_back({{"title", widget->windowTitle().toStdString()},
                             {"x", g.x()},
                             {"y", g.y()},
                             {"width", g.width()},
                             {"height", g.height()}});
        }
      }
    });
    output::printResult("host", "windows", windows);
  });
  table.add("widgets", 1, "WINDOW_TITLE", [](const Args& a) {
    nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
    main_loop::runAndWait([&] {
      // An unknown title gives [], the same as a window with no shown children.
      if (QWidget* window = visibleWindow(a[0])) {
        for (QWidget* child : window->findChildren<QWidget*>()) {
          if (isShown(child, window)) {
            widgets.push_back(describe(child, window));
          }
        }
      }
    });
    output::printResult("host", "widgets", widgets);
  });
  table.add("click", 2, "WINDOW_TITLE CONTROL_NAME", [](const Args& a) {
    bool clicked = false;
    main_loop::runAndWait([&] {
      if (QWidget* window = visibleWindow(a[0])) {
        if (QWidget* control = controlNamed(window, a[1])) {
          clickCentre(control);
          // True means the events were delivered, not that the control did anything with them.
          clicked = true;
        }
      }
    });
    output::printResult("host", "click",
                        {{"window", a[0]}, {"control", a[1]}, {"clicked", clicked}});
  });
  table.add("key", 2, "WINDOW_TITLE Escape|Return", [](const Args& a) {
    bool sent = false;
    main_loop::runAndWait([&] {
      QWidget* window = visibleWindow(a[0]);
      const int key = keyCode(a[1]);
      if (window && key) {
        // The window's focus widget gets the key, as with real typing; if no child has focus, the
        // window itself does.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        sent = true;
      }
    });
    output::printResult("host", "key", {{"window", a[0]}, {"key", a[1]}, {"sent", sent}});
  });
}
