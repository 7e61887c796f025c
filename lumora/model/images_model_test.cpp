/*
 * Checks how the host's JSON list becomes records, and how the loading loop fetches their
 * pictures: in what order, with which cookie and with what outcome for each kind of body. A test
 * puts its pictures on the loopback server before it builds the model, because the loop starts
 * with the model. It then runs the main loop until the results are in, since a fetch ends on the
 * main thread and a test that merely blocked would see no record change. Server and pictures are
 * shared by the whole process; the recorded requests are cleared before each test.
 */
#include "lumora/model/images_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "lumora/host/lumora_controller.h"
#include "lumora/host/notification_center.h"
#include "lumora/lumora.h"
#include "lumora/test_support/viewer_test.h"
#include "tests/support/test_images.h"

namespace lumora {
namespace {

using test::ViewerTest;
using Json = nlohmann::json;

// The model is built directly here, without a window, so the order of requests depends on the list
// and the precedence index alone.
class ImagesModelTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    // Given with the "Cookie: " prefix, which the requests are expected to drop.
    LumoraController::getInstance().setCookie("Cookie: sid=abc");
  }

  // Builds the model and waits until every record has finished loading.
  std::shared_ptr<ImagesModel> loaded(const Json& list) {
    // A rejected list gives null, which goes back to the caller without any wait.
    auto model = ImagesModel::initWithJson(list.dump());
    if (model) {
      // A failed fetch counts as loaded too, so lists with broken pictures also end the wait. The
      // result of waitFor is dropped: after its timeout the model is returned as it is, and the
      // caller has to check the records.
      waitFor([&] {
        for (size_t i = 0; i < model->images().size(); ++i) {
          if (!model->isLoaded(i))
            return false;
        }
        return true;
      });
    }
    return model;
  }

  void addPictures(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      server_.add(name, test_support::makeJpeg(QSize(64, 48)));
    }
  }
};

// A selected index past the end rejects the list, while one of the wrong type or below zero falls
// back to 0. Elements that are no objects are skipped, so [1,{},"x",{}] gives two records.
TEST_F(ImagesModelTest, ListsAreAcceptedOrRejectedAsTheHostSentThem) {
  struct Case {
    const char* name;
    const char* json;
    bool accepted;
    size_t records;
    size_t selected;
  };
  const Case cases[] = {
      {"c_index inside", R"({"c_index":2,"pics":[{},{},{}]})", true, 3, 2},
      {"c_index past the end", R"({"c_index":3,"pics":[{},{},{}]})", false, 0, 0},
      {"c_index as text", R"({"c_index":"2","pics":[{},{},{}]})", true, 3, 0},
      {"c_index negative", R"({"c_index":-1,"pics":[{},{},{}]})", true, 3, 0},
      {"no pics", R"({"c_index":0})", true, 0, 0},
      {"pics not a list", R"({"pics":"x"})", true, 0, 0},
      {"elements that are no objects", R"({"pics":[1,{},"x",{}]})", true, 2, 0},
      {"not JSON", R"({"pics":[)", false, 0, 0},
      {"top level a list", R"([{"pics":[]}])", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = ImagesModel::initWithJson(c.json);
    // A wrong verdict ends the whole test here, not just this case.
    ASSERT_EQ(model != nullptr, c.accepted);
    if (model) {
      EXPECT_EQ(model->images().size(), c.records);
      EXPECT_EQ(model->selected_index(), c.selected);
    }
  }
  // The log covers the whole table, so this shows that a rejection was logged, not which one.
  EXPECT_TRUE(log_.contains("Rivuzavuze image viewer parse json failed!"));
}

TEST_F(ImagesModelTest, RecordMembersTakeTheirValuesOrTheirDefaults) {
  // The JSON library reads a brace list of pairs that begin with a string as an object and other
  // lists as an array; "pics" is therefore an array of two objects.
  const Json list = {{"pics",
                      {{{"o_url", "//cdn.zelk.example/a/b.png?x=1"},
                        {"l_url", "http://cdn.zelk.example/l.png"},
                        {"m_url", "not a url"},
                        {"s_url", 5},
                        {"angle", -90},
                        {"type", 1},
                        {"mid", "m1"},
                        {"sha", "abc"},
                        {"is_svg", "1"},
                        {"can_send", true}},
                       {{"angle", 90}, {"type", -2}, {"is_svg", true}, {"can_send", "0"}}}}};
  auto model = ImagesModel::initWithJson(list.dump());
  ASSERT_TRUE(model);
  const ImageRecord& first = model->images()[0];
  EXPECT_EQ(first.o_url, "https://cdn.zelk.example/a/b.png?x=1");
  EXPECT_EQ(first.l_url, "https://cdn.zelk.example/l.png");
  EXPECT_EQ(first.m_url, "");
  EXPECT_EQ(first.s_url, "");
  EXPECT_EQ(first.angle, 0);
  EXPECT_EQ(first.type, 1);
  EXPECT_EQ(first.mid, "m1");
  EXPECT_EQ(first.sha, "abc");
  EXPECT_EQ(first.is_svg, 1);
  EXPECT_EQ(first.can_send, 1);
  EXPECT_EQ(first.name, "");
  // Fetch results reach the records on the main thread, which this test keeps busy, so these flags
  // still have their defaults.
  EXPECT_FALSE(first.original);
  EXPECT_FALSE(first.exist);
  const ImageRecord& second = model->images()[1];
  EXPECT_EQ(second.angle, 90);
  EXPECT_EQ(second.type, 0);
  EXPECT_EQ(second.is_svg, 1);
  EXPECT_EQ(second.can_send, 0);
}

TEST_F(ImagesModelTest, ShownPictureIsFetchedFirstAndNoneTwice) {
  addPictures({"first.jpg", "second.jpg", "third.jpg"});
  auto model = loaded(imageList({"first.jpg", "second.jpg", "third.jpg"}, 2));
  ASSERT_TRUE(model);
  // Index 2 is selected and goes first, then the loop takes the rest from the front. The exact
  // list also shows that the third picture is not requested again when its turn comes.
  EXPECT_EQ(server_.imageGets(),
            (std::vector<std::string>{"third.jpg", "first.jpg", "second.jpg"}));
  for (const auto& record : model->images()) {
    EXPECT_TRUE(record.exist);
    EXPECT_TRUE(record.original);
  }
  EXPECT_EQ(model->images()[2].name, "third.jpg");
}

TEST_F(ImagesModelTest, PictureTheUserMovesToJumpsTheQueue) {
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) {
    names.push_back("jump" + std::to_string(i) + ".jpg");
  }
  addPictures(names);
  // Has to come before the model is built, or the first picture could be answered before the
  // selection changes. It takes the full path, unlike add(), which takes the bare name.
  server_.hold("/img/jump0.jpg");
  auto model = ImagesModel::initWithJson(imageList(names).dump());
  ASSERT_TRUE(model);
  // The request for image 0 must have arrived before the index changes; otherwise the loop could
  // read 7 at once and fetch that picture first.
  ASSERT_TRUE(server_.waitForRequests(1, 5000));
  model->setPrecedence_index(7);  // the user selects image 7 while image 0 loads
  server_.release("/img/jump0.jpg");
  waitFor([&] { return server_.imageGets().size() == names.size(); });
  const auto gets = server_.imageGets();
  // The wait may have timed out, and the lines below index into the list.
  ASSERT_EQ(gets.size(), names.size());
  EXPECT_EQ(gets[0], "jump0.jpg");
  EXPECT_EQ(gets[1], "jump7.jpg");
  // Image 7 has been requested by now, so the loop returns to the lowest index still open.
  EXPECT_EQ(gets[2], "jump1.jpg");
  EXPECT_EQ(std::count(gets.begin(), gets.end(), "jump7.jpg"), 1);
}

TEST_F(ImagesModelTest, RequestsCarryTheCookieWithoutItsPrefix) {
  addPictures({"cookie.jpg"});
  ASSERT_TRUE(loaded(imageList({"cookie.jpg"})));
  ASSERT_FALSE(server_.requests().empty());
  EXPECT_EQ(server_.requests().front().cookie, "sid=abc");
  EXPECT_FALSE(log_.contains("sid=abc"));
}

TEST_F(ImagesModelTest, SchemelessAddressesAreFetchedOverHttps) {
  server_.add("secure.png", test_support::makePng(QSize(30, 20)), "image/png");
  const Json list = {{"pics", {{{"o_url", server_.schemeless("/img/secure.png")}}}}};
  auto model = loaded(list);
  ASSERT_TRUE(model);
  // The port changes from run to run, so just the start of the address is compared.
  EXPECT_TRUE(model->images()[0].o_url.starts_with("https://127.0.0.1:"));
  EXPECT_EQ(server_.imageGets(), std::vector<std::string>{"secure.png"});
  EXPECT_TRUE(model->images()[0].exist);
}

TEST_F(ImagesModelTest, BodiesThatAreNoUsablePictureEndAsTheFailedImage) {
  const QByteArray jpeg = test_support::makeJpeg(QSize(400, 300));
  // Keeps the start of the JPEG but cuts off the rest of its data.
  server_.add("truncated.jpg", jpeg.left(jpeg.size() / 2));
  server_.addErrorPage("error.jpg", 500);
  server_.add("html.jpg", "<html><body>sign in</body></html>", "text/html");
  // The header claims 2.5 billion pixels, about 10 GB at four bytes each, so it has to be refused
  // before any decoding.
  server_.add("bomb.png", test_support::makePngHeaderOnly(QSize(50000, 50000)), "image/png");
  // Passes the checks of its header, then does not decode.
  server_.add("broken.png", test_support::makePngHeaderOnly(QSize(40, 30)), "image/png");
  server_.add("good.gif", test_support::makeGif(QSize(40, 30), 3), "image/gif");
  server_.add("good.webp", test_support::makeWebp(QSize(40, 30)), "image/webp");
  const std::vector<std::string> names = {"truncated.jpg", "error.jpg",   "html.jpg", "bomb.png",
                                          "broken.png",    "missing.jpg", "good.gif", "good.webp"};
  auto model = loaded(imageList(names));
  ASSERT_TRUE(model);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const ImageRecord& record = model->images()[i];
    // The expected outcome follows from the name: a picture added to this list must start with
    // "good" exactly when it is usable.
    const bool good = names[i].starts_with("good");
    EXPECT_TRUE(model->isLoaded(i));
    EXPECT_EQ(record.exist, good);
    EXPECT_EQ(record.image, good ? ImageContent::kFetched : ImageContent::kPlaceholder);
  }
  // Indexes 6 and 7 are the GIF and the WebP in `names`; both are dereferenced below.
  ASSERT_TRUE(model->images()[6].stored && model->images()[7].stored);
  EXPECT_TRUE(model->images()[6].stored->animated);
  EXPECT_FALSE(model->images()[7].stored->animated);
  // The cache folder keeps the pictures, and nothing of the bodies that were none.
  const QDir folder = QFileInfo(model->images()[6].stored->path).dir();
  QStringList kept = folder.entryList(QDir::Files);
  kept.sort();
  // `kept` is sorted and this list is not, so they match as long as the GIF's file name sorts
  // before the WebP's.
  const QStringList pictures = {QFileInfo(model->images()[6].stored->path).fileName(),
                                QFileInfo(model->images()[7].stored->path).fileName()};
  EXPECT_EQ(kept, pictures);
  for (const ImageRecord& record : model->images()) {
    if (record.stored) {
      QFile file(record.stored->path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_FALSE(file.readAll().isEmpty());
    }
  }
  // A failed picture is not asked for again by the loop.
  EXPECT_EQ(server_.imageGets().size(), names.size());
}

// The longer side is brought down to 4000 and the other follows in proportion: 5000x2000 is scaled
// by 0.8 to 4000x1600, 3000x8000 by 0.5 to 1500x4000. A side of exactly 4000 is left alone.
TEST_F(ImagesModelTest, LargePicturesAreShownWithinTheCap) {
  struct Case {
    QSize pixels;
    QSize shown;
  };
  const Case cases[] = {
      {{5000, 2000}, {4000, 1600}}, {{3000, 8000}, {1500, 4000}}, {{4000, 4000}, {4000, 4000}}};
  std::vector<std::string> names;
  for (const Case& c : cases) {
    const std::string name =
        "cap" + std::to_string(c.pixels.width()) + "x" + std::to_string(c.pixels.height()) + ".jpg";
    server_.add(name, test_support::makeJpeg(c.pixels, QColor(90, 90, 90), 30));
    names.push_back(name);
  }
  auto model = loaded(imageList(names));
  ASSERT_TRUE(model);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_TRUE(model->images()[i].stored);
    EXPECT_EQ(model->images()[i].displaySize(), cases[i].shown);
    // The cap affects the shown size; the picture's own size stays on record.
    EXPECT_EQ(model->images()[i].stored->pixel_size, cases[i].pixels);
  }
  EXPECT_TRUE(log_.contains("resizedImageWithMaxDimension new 4000.000000 1600.000000"));
}

TEST_F(ImagesModelTest, EachFinishedFetchIsAnnouncedWithItsIndex) {
  addPictures({"n0.jpg", "n1.jpg"});
  std::vector<size_t> announced;
  auto model = ImagesModel::initWithJson(imageList({"n0.jpg", "n1.jpg"}, 1).dump());
  ASSERT_TRUE(model);
  // Adding the observer after the loop has started loses nothing: announcements come on the main
  // thread, which is not free until waitFor runs.
  const int token = NotificationCenter::defaultCenter().addObserver(
      LUMORA_MODEL_IMAGE_LOADED, model.get(),
      [&](const Json& info) { announced.push_back(info["index"].get<size_t>()); });
  waitFor([&] { return announced.size() == 2; });
  // The observer refers to the local `announced`, so it must be gone before the test returns.
  NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(announced, (std::vector<size_t>{1, 0}));
}

TEST_F(ImagesModelTest, ForwardDataIsTheHostsEntryWithTheShownSize) {
  // "zeta" stands before "alpha" to show that the host's key order is kept rather than sorted. The
  // existing "width" is replaced in its place, "height" is appended, and fractions are cut: 640.9
  // becomes 640.
  const std::string json =
      R"({"pics":[{"o_url":"https://a.example/1.png","zeta":1,"alpha":{"k":[1,2]},"width":7},)"
      R"("x",{"o_url":"https://a.example/2.png"}]})";
  auto model = ImagesModel::initWithJson(json);
  ASSERT_TRUE(model);
  EXPECT_EQ(
      model->getOriginInfoForIndex(0, QSizeF(640.9, 480.2)),
      R"({"o_url":"https://a.example/1.png","zeta":1,"alpha":{"k":[1,2]},"width":640,"height":480})");
  // The second picture is the host's third element: the "x" before it is no picture.
  EXPECT_EQ(model->getOriginInfoForIndex(1, QSizeF(1, 1)),
            R"({"o_url":"https://a.example/2.png","width":1,"height":1})");
  // Indexes count records, not host elements: the host sent three elements, but 2 is already past
  // the two records.
  EXPECT_EQ(model->getOriginInfoForIndex(2, QSizeF(1, 1)), "");
}

}  // namespace
}  // namespace lumora
