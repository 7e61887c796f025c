#include "trellis/userpanel/user_panel_bubble.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <QBuffer>
#include <QImage>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "tests/support/loopback_http_server.h"
#include "trellis/base/text_utilities.h"
#include "trellis/core/test_support/browser_init.h"
#include "trellis/ui/widgets/custom_image_view.h"
#include "trellis/userpanel/test_support/user_panel_hands.h"
#include "trellis/userpanel/user_panel_login_view.h"
#include "trellis/userpanel/user_panel_view.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;
using test::UserPanelHands;

// PNG is lossless, so the colour read back can be compared exactly.
std::string pngOf(const QColor& color) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// A loopback service with the user's small and large pictures and someone else's, and an avatar
// cache that starts empty in a private temporary folder.
class UserPanelAvatarTest : public testing::Test {
 protected:
  // The cache folder is set before the library starts, and the pictures are registered before the
  // server does.
  void SetUp() override {
    fs::create_directories(dir_);
    env_.set("MAC_CHROMIUM_TMPDIR", dir_.string());
    serve("/small.png", Qt::green);
    serve("/large.png", Qt::blue);
    serve("/other.png", Qt::red);
    server_.start();
    test::initWithBrowserVersion(test::kPanelBrowserVersion);
    UserPanelHands::signIn(true);
  }
  void TearDown() override {
    UserPanelHands::reset();
    UserPanelHands::signIn(false);
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void serve(const std::string& path, const QColor& color) {
    server_.server().Get(path, [this, path, png = pngOf(color)](const httplib::Request&,
                                                                httplib::Response& response) {
      // Counted before the wait, so the count says that a request arrived, not that it was
      // answered.
      if (path == "/other.png") {
        ++other_requests_;
      }
      // The picture waits until the test has seen the placeholder.
      for (int i = 0; i < 2000 && !release_pictures_; ++i) {
        // Gives up after 2000 waits of 5 ms, about 10 seconds, so a test that stops early does not
        // block the server for good.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      response.set_content(png, "image/png");
    });
  }

  static QColor shownColor() {
    const QImage& image = UserPanel::getInstance().view()->loginView()->imageUser()->image();
    // An invalid colour stands for no image and equals none of the served colours.
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
  }

  const fs::path dir_ =
      fs::temp_directory_path() / ("user_panel_avatars_" + std::to_string(::getpid()));
  platform::testing::ScopedEnvironment env_;
  std::atomic<int> other_requests_{0};
  std::atomic<bool> release_pictures_{false};
  // Last, so that it goes first: its handler threads read the flags above until it has stopped
  // them.
  test_support::LoopbackHttpServer server_;
};

TEST_F(UserPanelAvatarTest, OnlyTheShownUsersSmallPictureReplacesThePlaceholder) {
  // The profile is JSON text within a JSON string, hence the escaped quotes. It offers both sizes,
  // and green means the small one was chosen.
  const std::string request = R"({"user_info":"{\"user_id\":3057,\"face_s\":\")" +
                              server_.url("/small.png") + R"(\",\"face_l\":\")" +
                              server_.url("/large.png") + R"(\"}"})";
  UserPanelHands::show(request);
  CustomImageView* avatar = UserPanel::getInstance().view()->loginView()->imageUser();
  ASSERT_TRUE(avatar->isVisibleTo(UserPanel::getInstance().view()));
  const QColor placeholder = shownColor();
  EXPECT_NE(placeholder, QColor(Qt::green));
  release_pictures_ = true;

  EXPECT_TRUE(platform::runMainLoopUntil([] { return shownColor() == QColor(Qt::green); }, 20000));

  // Another user's picture, downloaded later, reaches the panel's observer and changes nothing.
  Controller::getInstance().getUserAvatar(server_.url("/other.png"));
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] {
        // The cached file marks the end of the download; the request count alone would be too
        // early.
        return other_requests_ > 0 && fs::exists(Controller::getInstance().getUserAvatarPath(
                                          "avatar_" + md5(server_.url("/other.png")) + ".png"));
      },
      20000));
  // The condition is never true, so the loop runs its full time and gives a wrong update the
  // chance to appear before the colour is checked.
  platform::runMainLoopUntil([] { return false; }, 300);
  EXPECT_EQ(shownColor(), QColor(Qt::green));
}

TEST_F(UserPanelAvatarTest, APanelShownAgainForAnotherUserWaitsForThatUsersPicture) {
  const auto request = [this](int64_t id, const std::string& path) {
    return R"({"user_info":"{\"user_id\":)" + std::to_string(id) + R"(,\"face_s\":\")" +
           server_.url(path) + R"(\"}"})";
  };
  UserPanelHands::show(request(3057, "/small.png"));
  const QColor placeholder = shownColor();
  release_pictures_ = true;
  ASSERT_TRUE(platform::runMainLoopUntil([] { return shownColor() == QColor(Qt::green); }, 20000));
  UserPanelHands::reset();

  // The next user starts from the placeholder, as in a new panel, until the own picture comes.
  release_pictures_ = false;
  UserPanelHands::show(request(4242, "/other.png"));
  EXPECT_EQ(shownColor(), placeholder);
  release_pictures_ = true;
  EXPECT_TRUE(platform::runMainLoopUntil([] { return shownColor() == QColor(Qt::red); }, 20000));

  // The first user's picture, found again in the cache, is not this panel's.
  Controller::getInstance().getUserAvatar(server_.url("/small.png"));
  platform::runMainLoopUntil([] { return false; }, 300);
  EXPECT_EQ(shownColor(), QColor(Qt::red));
}

}  // namespace
}  // namespace trellis
