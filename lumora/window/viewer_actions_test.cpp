/*
 * Opens real viewer windows on pictures from a test server, runs the actions on them and checks
 * what reaches the host callbacks, the HUD, the clipboard, the disk and the server's request log.
 * A test loads its pictures first, then starts an action and waits on a flag or the HUD, because
 * fetches and saves finish later on the main thread. Answers to modal dialogs are queued before
 * the action that raises them, since that call does not return until the dialog ends. Advancing
 * the test clock between steps lets a timed HUD message run out, so the next check cannot be met
 * by the previous text.
 */
#include "lumora/window/viewer_actions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include "lumora/host/lumora_controller.h"
#include "lumora/host/lumora_resources.h"
#include "lumora/model/images_model.h"
#include "lumora/test_support/viewer_test.h"
#include "lumora/widgets/hover_image_button.h"
#include "lumora/widgets/mj_alert_bubble.h"
#include "lumora/widgets/mj_alert_content_view.h"
#include "lumora/widgets/mj_custom_button.h"
#include "lumora/window/canvas_view.h"
#include "lumora/window/lumora_window_controller.h"
#include "tests/support/test_images.h"

namespace lumora {
namespace {

class ViewerActionsTest : public test::ViewerTest {
 protected:
  // Can return null: EXPECT_TRUE records a failure without leaving the function, so callers assert
  // on the result before using it.
  LumoraWindowController* openOne(const std::string& name,
                                  const QByteArray& bytes,
                                  const std::string& cookie = "sid=abc") {
    server_.add(name, bytes);
    LumoraWindowController* viewer = open(imageList({name}), cookie);
    EXPECT_TRUE(viewer && waitForAllLoaded());
    // The predicate is never true, so this waits out the full time and lets work still queued
    // after the load run.
    waitFor([] { return false; }, 20);
    return viewer;
  }

  // A viewer of one picture whose fetch failed (the placeholder shows); then the service answers
  // again with a 200 x 100 picture.
  LumoraWindowController* openFailedThatComesBack(const std::string& name) {
    server_.addErrorPage(name, 503);
    LumoraWindowController* viewer = open(imageList({name}));
    EXPECT_TRUE(viewer && waitForAllLoaded());
    waitFor([] { return false; }, 20);
    // Guards the premise of the tests that use this: had the first fetch succeeded, their checks
    // for a replaced picture could pass without any new fetch. The null test comes first so the
    // model is not reached through a missing viewer.
    if (!viewer || viewer->model().images()[0].exist || viewer->model().images()[0].original) {
      ADD_FAILURE() << "the first fetch did not fail";
      return nullptr;
    }
    // Both calls are needed: the first gives the name a picture to serve, the second lifts the 503
    // set above.
    server_.add(name, test_support::makeJpeg(QSize(200, 100)));
    server_.addErrorPage(name, 0);
    return viewer;
  }

  // Answers the next save dialog with `path` (or cancels it when empty), and records the file
  // types it offered.
  void answerSaveDialog(const QString& path) {
    // Must be called before the action that opens the dialog. The timer fires inside the dialog's
    // own event loop, while the action is still blocked in it.
    QTimer::singleShot(0, [this, path] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        // Queues itself again on each turn of the event loop until a file dialog is the active
        // modal widget, so an answer that no dialog ever takes keeps rescheduling.
        answerSaveDialog(path);  // not up yet
        return;
      }
      // Read before the dialog is answered, so a cancelled dialog leaves its filters and suggested
      // name for the test as well.
      offered_filters_ = dialog->nameFilters();
      suggested_ = dialog->selectedFiles().value(0);
      if (path.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->selectFile(path);
      // QFileDialog::accept() is protected while QDialog's is public; the call is virtual, so the
      // file dialog's own checks still run.
      static_cast<QDialog*>(dialog)->accept();  // what the dialog's own button does
    });
  }

  // A file that cannot be opened reads as empty, the same as an empty file, so compare the result
  // with bytes that are not empty.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QStringList offered_filters_;
  QString suggested_;
  // Deleted with everything in it when the fixture goes, so saved files do not carry over to
  // another test.
  QTemporaryDir folder_;
};

TEST_F(ViewerActionsTest, ForwardSendsTheEntryWithTheShownSize) {
  LumoraWindowController* viewer = openOne("fwd.jpg", test_support::makeJpeg(QSize(640, 400)));
  ASSERT_TRUE(viewer);
  viewer->actions().forwardImage();
  ASSERT_EQ(callbacks().size(), 1u);
  EXPECT_EQ(callbacks()[0].command, 1);
  const auto sent = nlohmann::json::parse(callbacks()[0].data);
  EXPECT_EQ(sent["mid"], "fwd.jpg");
  EXPECT_EQ(sent["width"], 640);
  EXPECT_EQ(sent["height"], 400);
  // The length handed to the host counts the bytes of the JSON text, without a terminator.
  EXPECT_EQ(callbacks()[0].length, callbacks()[0].data.size());
}

// The size sent is capped at 4000 on the long side with the aspect kept: 5000 x 2000 is scaled by
// 0.8 to 4000 x 1600. The canvas holds an image narrower than 4000, so the numbers cannot come
// from the decoded picture.
TEST_F(ViewerActionsTest, ForwardGivesALargePicturesOwnSizeNotTheSizeItIsDecodedAt) {
  LumoraWindowController* viewer =
      openOne("large.jpg", test_support::makeJpeg(QSize(5000, 2000), QColor(80, 80, 80), 40));
  ASSERT_TRUE(viewer);
  EXPECT_LT(viewer->canvas()->currentImage().width(), 4000);  // decoded to fit the screen
  viewer->actions().forwardImage();
  ASSERT_EQ(callbacks().size(), 1u);
  const auto sent = nlohmann::json::parse(callbacks()[0].data);
  EXPECT_EQ(sent["width"], 4000);
  EXPECT_EQ(sent["height"], 1600);
}

TEST_F(ViewerActionsTest, CopyPutsTheShownImageOnTheClipboard) {
  LumoraWindowController* viewer = openOne("copy.jpg", test_support::makeJpeg(QSize(320, 200)));
  ASSERT_TRUE(viewer);
  // Emptied first, so that an image left by an earlier copy cannot satisfy the size check.
  QGuiApplication::clipboard()->clear();
  viewer->actions().copytoPasteboard();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 200));
  EXPECT_EQ(viewer->hud().text(), "复制成功");
  clock().advance(2.1);
}

TEST_F(ViewerActionsTest, EmoticonAnswersReachTheHudAndTheHost) {
  struct Case {
    const char* reply;
    const char* shown;
    bool host_told;
  };
  // Only state 1 tells the host. Of the failures, 48007 and 48001 have fixed texts, the latter
  // even though the reply carries a message of its own ("m"), while code 9 shows the service's
  // message as it came.
  const Case cases[] = {
      {R"({"state":1})", "添加成功", true},
      {R"({"state":0,"code":48007})", "请重新尝试", false},
      {R"({"state":0,"code":48001,"message":"m"})", "表情已存在", false},
      {R"({"state":0,"code":9,"message":"服务繁忙"})", "服务繁忙", false},
  };
  LumoraWindowController* viewer = openOne("emo.jpg", test_support::makeJpeg(QSize(100, 80)));
  ASSERT_TRUE(viewer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The callbacks and the request log start empty in each round, so the counts below belong to
    // this reply alone and not to the picture's load or an earlier case.
    callbacks().clear();
    server_.clear();
    server_.setEmoticonReply(c.reply);
    viewer->actions().addtoEmoticons();
    ASSERT_TRUE(waitFor([&] { return viewer->hud().isShown(); }));
    EXPECT_EQ(viewer->hud().text(), c.shown);
    EXPECT_EQ(!callbacks().empty(), c.host_told);
    if (c.host_told) {
      EXPECT_EQ(callbacks()[0].command, 3);
      EXPECT_EQ(callbacks()[0].data, "");
      EXPECT_EQ(callbacks()[0].length, 0u);
    }
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "type=2&sha=sha-emo.jpg");
    EXPECT_EQ(requests[0].cookie, "sid=abc");
    clock().advance(2.1);
  }
}

TEST_F(ViewerActionsTest, EmoticonNeedsACookieAndAKnownKind) {
  LumoraWindowController* viewer =
      openOne("nocookie.jpg", test_support::makeJpeg(QSize(100, 80)), /*cookie=*/"");
  ASSERT_TRUE(viewer);
  viewer->actions().addtoEmoticons();
  EXPECT_EQ(viewer->hud().text(), "请先登录");
  clock().advance(2.1);
  viewer->actions().saveImage();
  EXPECT_EQ(viewer->hud().text(), "请先登录");
  clock().advance(2.1);
  // Set after the viewer was opened: the action has to use the cookie current at the time of the
  // call, or the login message would show again in place of the one for an unknown type.
  LumoraController::getInstance().setCookie("sid=abc");
  viewer->model().images()[0].type = 7;
  viewer->actions().addtoEmoticons();
  EXPECT_EQ(viewer->hud().text(), "未知图片类型");
  clock().advance(2.1);
  EXPECT_TRUE(server_.requests().size() == 1);  // the picture only
}

TEST_F(ViewerActionsTest, SaveWritesTheBytesOfTheFinalAddressWithoutItsQuery) {
  const QByteArray jpeg = test_support::makeJpeg(QSize(300, 200));
  server_.add("target.jpg", jpeg);
  server_.addRedirect("moved.jpg", "target.jpg");
  const nlohmann::json list = {
      {"pics", {{{"o_url", server_.url("/go/moved.jpg?token=1")}, {"type", 2}}}}};
  LumoraWindowController* viewer = open(list);
  ASSERT_TRUE(viewer && waitForAllLoaded());
  const QString path = folder_.filePath("saved.jpg");
  answerSaveDialog(path);
  viewer->actions().saveImage();
  ASSERT_TRUE(waitFor([&] { return !viewer->flags().isDownloading_; }));
  // The file holds the served bytes exactly; a picture decoded and encoded again would differ.
  EXPECT_EQ(read(path), jpeg);
  EXPECT_EQ(viewer->hud().text(), "下载成功");
  EXPECT_TRUE(suggested_.contains("Zelk组织图片"));
  ASSERT_EQ(offered_filters_.size(), 1);
  EXPECT_EQ(offered_filters_[0].toStdString(), "图片 (*.jpg *.jpeg *.png *.tiff *.bmp)");
  // Method and path are kept in order of arrival, so the comparison also fails on an extra,
  // missing or reordered request.
  std::vector<std::string> seen;
  for (const auto& request : server_.requests()) {
    seen.push_back(request.method + " " + request.path);
  }
  // The loop's fetch, the probe that is redirected, and the download of where it ended.
  EXPECT_EQ(seen, (std::vector<std::string>{"GET /go/moved.jpg", "GET /img/target.jpg",
                                            "HEAD /go/moved.jpg", "HEAD /img/target.jpg",
                                            "GET /img/target.jpg"}));
  clock().advance(2.1);
}

// An animated picture is offered the GIF filter alone, in place of the still formats.
TEST_F(ViewerActionsTest, AnimatedPicturesAreSavedAsGif) {
  LumoraWindowController* viewer = openOne("anim.gif", test_support::makeGif(QSize(60, 40), 4));
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->canvas()->isAnimated());
  answerSaveDialog(QString());  // cancelled: nothing starts
  viewer->actions().saveImage();
  ASSERT_EQ(offered_filters_.size(), 1);
  EXPECT_EQ(offered_filters_[0].toStdString(), "GIF (*.gif *.GIF)");
  EXPECT_FALSE(viewer->flags().isDownloading_);
}

// Presses a button of the confirmation bubble once it is up.
void answerBubble(bool ok) {
  // Tries again every 50 ms until a visible bubble is found. Hidden ones are passed over, as a
  // bubble answered earlier may still be among the top-level widgets.
  QTimer::singleShot(50, [ok] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* content = widget->findChild<MJAlertContentView*>();
          content && widget->isVisible()) {
        (ok ? content->btnOK() : content->btnCancel())->click();
        // One call answers one bubble. Leaving at once also avoids walking on through a widget
        // list that the click may have made stale.
        return;
      }
    }
    answerBubble(ok);
  });
}

TEST_F(ViewerActionsTest, WhileSavingNavigationWaitsAndClosingAsksFirst) {
  server_.add("busy0.jpg", test_support::makeJpeg(QSize(90, 60)));
  server_.add("busy1.jpg", test_support::makeJpeg(QSize(90, 60)));
  // The two ways of closing differ in what becomes of the save, so each round writes to a file
  // name of its own; the second round's missing file cannot be confused with the first round's
  // saved one.
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "closed with Escape" : "closed with the close button");
    LumoraWindowController* viewer = open(imageList({"busy0.jpg", "busy1.jpg"}));
    ASSERT_TRUE(viewer && waitForAllLoaded());
    // Held only after the pictures have loaded, so the load itself is not blocked and just the
    // save's requests stall until the release below.
    server_.hold("/img/busy0.jpg");
    const QString path = folder_.filePath(escape ? "escape.jpg" : "confirmed.jpg");
    answerSaveDialog(path);
    viewer->actions().saveImage();
    ASSERT_TRUE(viewer->flags().isDownloading_);
    EXPECT_EQ(viewer->hud().text(), "下载中...");
    // Paging is ignored while the save runs, so the selection stays at 0.
    viewer->nextImage(true);
    EXPECT_EQ(viewer->selectionIndex(), 0u);
    // The title bar's close button asks first; "取消" keeps the window and the save.
    answerBubble(false);
    viewer->window()->close();
    // Longer than the bubble's 50 ms timer, so a window that closed late despite the cancel would
    // be noticed.
    waitFor([&] { return false; }, 100);
    EXPECT_TRUE(viewer->window()->isVisible());
    EXPECT_TRUE(viewer->flags().isDownloading_);
    if (escape) {
      // Escape closes at once; the save goes on to its end.
      QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(viewer->canvas(), &key);
      EXPECT_TRUE(viewer->window()->isHidden());
    } else {
      // "确定" closes the window and drops the save's result.
      answerBubble(true);
      viewer->window()->close();
      waitFor([&] { return viewer->window()->isHidden(); }, 2000);
      EXPECT_TRUE(viewer->window()->isHidden());
      // The flag drops on confirmation, while the server is still holding the request.
      EXPECT_FALSE(viewer->flags().isDownloading_);
    }
    server_.release("/img/busy0.jpg");
    waitFor([&] { return !viewer->flags().isDownloading_; }, 5000);
    // After a confirmed close the flag is already false and the wait above ends at once; this one
    // gives a late result time to arrive, so a file written by mistake would be found.
    waitFor([&] { return false; }, 100);
    EXPECT_EQ(QFile::exists(path), escape);
  }
}

TEST_F(ViewerActionsTest, NewRequestWhileTheSaveDialogIsUpEndsItFirst) {
  server_.add("next.jpg", test_support::makeJpeg(QSize(50, 40)));
  LumoraWindowController* viewer = openOne("dialog.jpg", test_support::makeJpeg(QSize(50, 40)));
  ASSERT_TRUE(viewer);
  auto& controller = LumoraController::getInstance();
  // Fires in the dialog's event loop, so show() runs while saveImage() of the old viewer is still
  // on the stack. Destroying that viewer there would leave saveImage() returning into a dead
  // object, so the replacement has to wait for a later turn.
  QTimer::singleShot(0, [&] {
    // The host asks for another viewer while the first one's save dialog runs.
    controller.show(imageList({"next.jpg", "dialog.jpg"}).dump(), nullptr);
  });
  viewer->actions().saveImage();  // returns once the dialog was ended
  EXPECT_FALSE(viewer->flags().isDownloading_);
  EXPECT_EQ(controller.imageViewController(), viewer);  // not destroyed under its dialog
  // From here on `viewer` is only compared, never dereferenced, because the replaced controller
  // may be gone.
  ASSERT_TRUE(waitFor([&] { return controller.imageViewController() != viewer; }));
  EXPECT_EQ(controller.imageViewController()->model().images().size(), 2u);
}

TEST_F(ViewerActionsTest, ZoomingAnSvgPastItsOwnWidthOpensItsPage) {
  // Never added to the server, so there is no picture behind this address; the page is opened from
  // the record's is_svg mark and address.
  const std::string missing = server_.url("/img/drawing.svg");
  const nlohmann::json list = {{"pics", {{{"o_url", missing}, {"is_svg", 1}}}}};
  LumoraWindowController* viewer = open(list);
  ASSERT_TRUE(viewer && waitForAllLoaded());
  waitFor([] { return false; }, 20);
  int steps = 0;
  // The limit of 20 steps makes the test fail instead of looping forever when no page is opened.
  while (callbacks().empty() && steps < 20) {
    viewer->zoom_in(true);
    ++steps;
  }
  ASSERT_EQ(callbacks().size(), 1u);
  EXPECT_GT(steps, 1);  // the first steps only scale
  EXPECT_EQ(callbacks()[0].command, 2);
  EXPECT_TRUE(
      callbacks()[0].data.starts_with("https://img.zelk.example/plug/imageView/imgView.html?_t="));
  EXPECT_NE(callbacks()[0].data.find("&src=https%3A%2F%2F127.0.0.1%3A"), std::string::npos);
  EXPECT_TRUE(viewer->window()->isHidden());
}

TEST_F(ViewerActionsTest, FullSizeFetchReplacesAFailedPicture) {
  LumoraWindowController* viewer = openFailedThatComesBack("later.jpg");
  ASSERT_TRUE(viewer);
  viewer->actions().showOrigImage();
  // Already set when showOrigImage() returns, which lets the next line wait for it to clear
  // without missing the start.
  EXPECT_TRUE(viewer->flags().isLoadOriginImage_);
  ASSERT_TRUE(waitFor([&] { return !viewer->flags().isLoadOriginImage_; }));
  EXPECT_TRUE(viewer->model().images()[0].original);
  EXPECT_EQ(viewer->canvas()->imageSize(), QSizeF(200, 100));
  EXPECT_FALSE(viewer->button("originalBtn")->isEnabled());
}

TEST_F(ViewerActionsTest, ZoomingAFailedPictureFetchesItAndShowsItUndistorted) {
  LumoraWindowController* viewer = openFailedThatComesBack("zoomed.jpg");
  ASSERT_TRUE(viewer);
  // Once the placeholder is drawn wider than it is, a zoom step fetches the picture.
  server_.clear();
  // Stops at the first picture request seen. The log was emptied above so the failed first fetch
  // does not count, and the limit of five steps ends the loop if zooming never fetches.
  for (int i = 0; i < 5 && server_.imageGets().empty(); ++i) {
    viewer->zoom_in(true);
  }
  ASSERT_TRUE(waitFor([&] { return viewer->model().images()[0].original; }));
  EXPECT_EQ(viewer->canvas()->imageSize(), QSizeF(200, 100));
  // The canvas takes the picture's frame, not the placeholder's, so it is not stretched.
  const QRectF frame = viewer->canvas()->frame();
  // 200 x 100 gives 2.0; a frame kept from a placeholder of another shape would give a different
  // ratio.
  EXPECT_DOUBLE_EQ(frame.width() / frame.height(), 2.0);
  EXPECT_EQ(viewer->canvasOriginRect(), frame);
  EXPECT_FALSE(viewer->button("originalBtn")->isEnabled());
}

TEST_F(ViewerActionsTest, FailedFullSizeFetchLeavesTheRecordItsPicture) {
  struct Case {
    const char* name;
    QByteArray full_size;
    const char* shown_message;  // null: none
    bool placeholder;
  };
  // An empty answer shows the network message and keeps the 200 x 100 picture on the canvas. An
  // answer with bytes that are no picture puts the placeholder there without changing the record.
  const Case cases[] = {
      {"orig-empty.jpg", QByteArray(), "网络异常", false},
      {"orig-page.jpg", "<html>gone</html>", nullptr, true},
  };
  const QImage placeholder = getImage("nonexist.png");
  ASSERT_FALSE(placeholder.isNull());
  server_.add("orig-other.jpg", test_support::makeJpeg(QSize(90, 60)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.add(c.name, test_support::makeJpeg(QSize(200, 100)));
    LumoraWindowController* viewer = open(imageList({c.name, "orig-other.jpg"}));
    ASSERT_TRUE(viewer && waitForAllLoaded());
    // Taken before the fetch because the rule is that a failure changes neither the flag nor the
    // button, whatever they were.
    const bool was_original = viewer->model().images()[0].original;
    const bool button_was_enabled = viewer->button("originalBtn")->isEnabled();
    // Replaces the answer under the same name only after the good picture has loaded, so the
    // full-size fetch alone meets the bad one.
    server_.add(c.name, c.full_size, c.full_size.isEmpty() ? "image/jpeg" : "text/html");
    viewer->actions().showOrigImage();
    ASSERT_TRUE(viewer->canvas()->isAnimated());  // the loading animation
    ASSERT_TRUE(waitFor([&] { return !viewer->flags().isLoadOriginImage_; }));
    const ImageRecord& record = viewer->model().images()[0];
    EXPECT_EQ(record.image, ImageContent::kFetched);
    EXPECT_EQ(record.original, was_original);
    EXPECT_EQ(viewer->button("originalBtn")->isEnabled(), button_was_enabled);
    EXPECT_FALSE(viewer->canvas()->isAnimated());
    EXPECT_EQ(viewer->canvas()->imageSize(),
              c.placeholder ? QSizeF(placeholder.size()) : QSizeF(200, 100));
    if (c.shown_message) {
      EXPECT_EQ(viewer->hud().text(), c.shown_message);
    }
    // Back on the picture later, it is the one the viewer had.
    viewer->nextImage(true);
    viewer->prevImage(true);
    EXPECT_EQ(viewer->canvas()->imageSize(), QSizeF(200, 100));
    clock().advance(2.1);
  }
}

}  // namespace
}  // namespace lumora
