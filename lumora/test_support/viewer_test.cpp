/*
 * Gives the viewer's tests a clean start, lists in the host's form and waits that keep the main
 * loop running. The server, the controller, the clock and the callback store outlive a single
 * test, so SetUp clears what the last one left and TearDown closes the viewer. Waiting by
 * iterating the main loop matters because windows and fetch results arrive there.
 */
#include "lumora/test_support/viewer_test.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "lumora/host/lumora_controller.h"
#include "lumora/model/images_model.h"
#include "lumora/window/lumora_window_controller.h"
#include "platform/base/main_thread.h"

namespace lumora::test {
std::vector<ViewerTest::Callback>& ViewerTest::callbacks() {
  static std::vector<Callback> seen;
  return seen;
}

ui::test::VirtualTime& ViewerTest::clock() {
  static ui::test::VirtualTime* clock = new ui::test::VirtualTime();
  return *clock;
}

void ViewerTest::SetUp() {
  // The first call installs the clock, which has to happen before a viewer starts a timer.
  clock();
  const char* bundle = std::getenv("TRELLIS_RESOURCES");
  ASSERT_TRUE(bundle) << "TRELLIS_RESOURCES names the built bundle";
  LumoraController::getInstance().setResourceBundlePath(bundle);
  callbacks().clear();
  server_.clear();
}

void ViewerTest::TearDown() {
  if (HasFailure()) {
    for (const std::string& line : log_.lines()) {
      if (line.find(" start index = ") == std::string::npos) {
        std::fprintf(stderr, "log: %s\n", line.c_str());
      }
    }
  }
  LumoraController& controller = LumoraController::getInstance();
  controller.close();
  // The condition is never met, so the main loop runs for the full 10 ms and can handle what
  // closing has queued.
  waitFor([] { return false; }, 10);
}

nlohmann::json ViewerTest::imageList(const std::vector<std::string>& names, int c_index) const {
  nlohmann::json pics = nlohmann::json::array();
  for (const std::string& name : names) {
    // Written as "http://": the viewer fetches it over https, where the server answers.
    const std::string url = "http://" + server_.url("/img/" + name).substr(8);
    pics.push_back({{"o_url", url}, {"mid", name}, {"type", 2}, {"sha", "sha-" + name}});
  }
  return {{"c_index", c_index}, {"pics", pics}};
}

LumoraWindowController* ViewerTest::open(const nlohmann::json& list, const std::string& cookie) {
  LumoraController& controller = LumoraController::getInstance();
  // The controller may still hold an earlier window, so a new one is recognised by its pointer
  // having changed.
  LumoraWindowController* before = controller.imageViewController();
  controller.setCookie(cookie);
  controller.show(list.dump(), [](int command, const char* data, size_t length) {
    // Built with the explicit length, so data containing null bytes is kept whole.
    callbacks().push_back({command, std::string(data, length), length});
  });
  waitFor([&] { return controller.imageViewController() != before; });
  return controller.imageViewController() != before ? controller.imageViewController() : nullptr;
}

bool ViewerTest::waitFor(const std::function<bool()>& done, int timeout_ms) {
  return platform::runMainLoopUntil(done, timeout_ms);
}

bool ViewerTest::waitForAllLoaded(int timeout_ms) {
  LumoraWindowController* viewer = LumoraController::getInstance().imageViewController();
  if (!viewer) {
    return false;
  }
  // This reference is used while the main loop runs, so the viewer must stay open until the wait
  // ends.
  ImagesModel& model = viewer->model();
  return waitFor(
      [&] {
        for (size_t i = 0; i < model.images().size(); ++i) {
          if (!model.isLoaded(i)) {
            return false;
          }
        }
        return true;
      },
      timeout_ms);
}

}  // namespace lumora::test
