/*
 * Checks how dialogs, menus and panels present themselves to the window manager on a real X
 * server. Each test shows one window and passes it to a shared check that waits for its state,
 * then compares its type and class. The properties are read over a second X connection, so the
 * tests see what the server holds rather than what Qt remembers. The dialog test also uses that
 * connection to create a foreign window as the parent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/test_support/test_controller.h"
#include "trellis/ui/test_support/test_panel.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"

// After Qt's headers, which Xlib's macros would break.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace trellis {
namespace {

// Reads the window-manager properties of the library's windows from a connection of its own,
// as a taskbar or window switcher would.
class WindowProperties {
 public:
  // XOpenDisplay gives null when no server can be reached; the fixture's SetUp stops the test in
  // that case.
  WindowProperties() : display_(XOpenDisplay(nullptr)) {}
  ~WindowProperties() {
    if (display_) {
      XCloseDisplay(display_);
    }
  }
  // A copy would close the same connection a second time.
  WindowProperties(const WindowProperties&) = delete;
  WindowProperties& operator=(const WindowProperties&) = delete;

  Display* display() const { return display_; }

  // An atom is a number that stands for a string on the server, so each value takes a lookup to
  // become a readable name. A property that is absent gives an empty list.
  std::vector<std::string> atoms(Window window, const char* property) const {
    std::vector<std::string> names;
    for (unsigned long value : read(window, property, XA_ATOM)) {
      char* name = XGetAtomName(display_, value);
      names.emplace_back(name ? name : "");
      // Xlib allocates the name and the caller has to free it, which is possible here because the
      // vector holds its own copy.
      XFree(name);
    }
    return names;
  }
  Window transientFor(Window window) const {
    const auto values = read(window, "WM_TRANSIENT_FOR", XA_WINDOW);
    // None stands for a window without the property.
    return values.empty() ? None : values.front();
  }
  // Instance and class.
  std::vector<std::string> windowClass(Window window) const {
    XClassHint hint{};
    std::vector<std::string> parts;
    if (XGetClassHint(display_, window, &hint)) {
      parts = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
      // Both strings belong to the caller after a successful call and are copied into `parts`
      // before they are freed.
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    return parts;
  }

 private:
  // Returns the property's values, or an empty list when it is missing, has another type or is not
  // made of 32-bit items.
  std::vector<unsigned long> read(Window window, const char* property, Atom type) const {
    std::vector<unsigned long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Reads from offset 0 up to 1024 32-bit units, and the False after them leaves the property in
    // place.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 1024, False,
                           type, &actual, &format, &count, &remaining, &data) == Success &&
        data) {
      if (format == 32) {
        // Xlib hands out 32-bit items as an array of long, even where long has 64 bits, so the
        // data must not be read as 32-bit integers.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
      }
      XFree(data);
    }
    return values;
  }

  Display* display_;
};

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class WindowRolesX11Test : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies can use the display
  // without checking it.
  void SetUp() override { ASSERT_NE(properties_.display(), nullptr); }

  // Waits until the window manager has taken the window and shows its states.
  void expectHostsWindow(QWidget& window, const std::string& type) {
    ASSERT_TRUE(ui::test::waitUntilExposed(window));
    const auto native = static_cast<Window>(window.winId());
    std::vector<std::string> states;
    EXPECT_TRUE(platform::runMainLoopUntil(
        [&] {
          // Read again on each pass, because the window manager handles the window in its own
          // process and the states can appear some time after the window is exposed.
          states = properties_.atoms(native, "_NET_WM_STATE");
          return contains(states, "_NET_WM_STATE_SKIP_TASKBAR") &&
                 contains(states, "_NET_WM_STATE_SKIP_PAGER");
        },
        5000))
        << "taskbars and pagers list the window";
    const auto types = properties_.atoms(native, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    // The property lists types in order of preference, so the first one is what counts.
    EXPECT_EQ(types.front(), type);
    const std::string program = program_invocation_short_name;
    // The class is the program's name with a capital first letter: a program "demo" would have
    // instance "demo" and class "Demo".
    const std::string capitalised =
        std::string(1, static_cast<char>(std::toupper(program[0]))) + program.substr(1);
    EXPECT_EQ(properties_.windowClass(native), (std::vector<std::string>{program, capitalised}));
  }

  WindowProperties properties_;
};

TEST_F(WindowRolesX11Test, DialogIsTransientForTheHostsWindow) {
  // The browser's window, as the host names it in "parent".
  Display* display = properties_.display();
  const Window browser = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0,
                                             0, WhitePixel(display, DefaultScreen(display)));
  XMapWindow(display, browser);
  // Requests are buffered per connection. The sync makes the server create the window before Qt,
  // on its own connection, names it as a parent.
  XSync(display, False);

  test::ControllerOptions options;
  options.content_rect = QRectF(0, 0, 300, 200);
  auto controller = BaseWndController::create<test::TestController>(options);
  WndParam param{};
  param.x = 500;
  param.y = 500;
  param.parent = static_cast<int64_t>(browser);
  controller->show(&param, "{}", nullptr, nullptr);
  expectHostsWindow(*controller->window(), "_NET_WM_WINDOW_TYPE_DIALOG");
  // The id must come back unchanged from `param.parent` through the server.
  EXPECT_EQ(properties_.transientFor(static_cast<Window>(controller->window()->winId())), browser);

  // Closed, the window leaves its parent; shown without one, it belongs to none.
  controller->window()->close();
  param.parent = 0;
  controller->show(&param, "{}", nullptr, nullptr);
  ASSERT_TRUE(ui::test::waitUntilExposed(*controller->window()));
  // Only the old parent is ruled out; the property may be absent or name some other window.
  EXPECT_NE(properties_.transientFor(static_cast<Window>(controller->window()->winId())), browser);
  // Destroyed last, since the comparisons above need the id to stay in use.
  XDestroyWindow(display, browser);
  XSync(display, False);
}

TEST_F(WindowRolesX11Test, MenuIsAPopupMenu) {
  std::unique_ptr<CustomMenu> menu = CustomMenu::create<CustomMenu>();
  menu->addMenuItem(new DropDownMenuItem("A"));
  menu->show(1, QPointF(600, 600));
  // The menu is itself the top-level window, so it is checked directly, while a dialog is reached
  // through its controller.
  expectHostsWindow(*menu, "_NET_WM_WINDOW_TYPE_POPUP_MENU");
}

TEST_F(WindowRolesX11Test, PanelIsANotification) {
  auto panel = BasePanel::create<test::TestPanel>(QRectF(0, 0, 300, 100), /*with_view=*/true);
  WndParam param{};
  param.x = 900;
  param.y = 900;
  panel->show(&param, "{}", nullptr, nullptr);
  // A panel has to meet the same taskbar, pager and class rules as the dialog; only the type
  // differs.
  expectHostsWindow(*panel, "_NET_WM_WINDOW_TYPE_NOTIFICATION");
}

}  // namespace
}  // namespace trellis
