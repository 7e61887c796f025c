/*
 * Checks the catalog parser in two ways: against the samples.json in the source folder, and
 * against small texts written in the tests. The shipped file is parsed anew for each fixture test,
 * which then compares its rows with the library's constants and its samples with the JSON rules.
 * The inline texts pin down how fields are converted and which inputs are refused.
 */
#include "tools/workbench/sample_catalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

#include "trellis/trellis.h"

namespace workbench {
namespace {

// A file that cannot be opened gives an empty text, which the parser refuses, so the failure shows
// up in SetUp().
std::string shippedCatalog() {
  std::ifstream file(std::string(TRELLIS_WORKBENCH_SOURCE_DIR) + "/samples.json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::set<int> codesOf(const RequestTable& table) {
  std::set<int> codes;
  for (const Target& target : table.targets) {
    // A set would swallow a repeated code silently; `second` is false for one, and EXPECT lets the
    // loop go on to report further repeats.
    EXPECT_TRUE(codes.insert(target.code).second) << "two rows for code " << target.code;
  }
  return codes;
}

class ShippedCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here keeps the test body from running on a half-read catalog.
    ASSERT_TRUE(catalog_.parse(shippedCatalog(), &error)) << error;
  }
  SampleCatalog catalog_;
};

TEST_F(ShippedCatalogTest, HasARowWithSamplesForEveryWindowTypeAndMessage) {
  const std::set<int> windows{kTrellisWindowUserPanel,
                              kTrellisWindowCloudCollection,
                              kTrellisWindowCloudCollectionDownload,
                              kTrellisWindowCloudCollectionUpload,
                              kTrellisWindowCloudCollectionResult,
                              kTrellisWindowNewDownloadTask,
                              kTrellisWindowNewDownloadEx,
                              kTrellisWindowBookmarkImport,
                              kTrellisWindowNoteResult,
                              kTrellisWindowOfflineResult,
                              kTrellisWindowTransferTip,
                              kTrellisWindowTip,
                              kTrellisWindowVersion};
  // Equality works both ways: a window type without a row fails, and so does a row whose code is
  // not listed above.
  EXPECT_EQ(codesOf(catalog_.windows()), windows);
  const std::set<int> messages = codesOf(catalog_.messages());
  // Messages are checked one way only, so the catalog may hold further codes.
  for (int code :
       {kTrellisMessageBrowserList, kTrellisMessageChatEvent, kTrellisMessageTransferStatus,
        kTrellisMessagePageZoom, kTrellisMessageChatReadMid, kTrellisMessageChatSettings}) {
    EXPECT_TRUE(messages.count(code)) << "no row for message " << code;
  }
  for (const RequestTable* table : {&catalog_.windows(), &catalog_.messages()}) {
    for (const Target& target : table->targets) {
      EXPECT_FALSE(target.samples.empty()) << target.name;
    }
  }
  EXPECT_FALSE(catalog_.notifications().targets.at(0).samples.empty());
  EXPECT_FALSE(catalog_.gestures().targets.at(0).samples.empty());
  EXPECT_FALSE(catalog_.captureSettings().targets.at(0).samples.empty());
  EXPECT_FALSE(catalog_.viewer().targets.at(0).samples.empty());
  EXPECT_FALSE(catalog_.serviceSwitches().empty());
}

// A sample the editor would flag is a broken row, unless it is meant to be broken.
TEST_F(ShippedCatalogTest, JsonSamplesParseUnlessMarkedBroken) {
  for (const RequestTable* table :
       {&catalog_.windows(), &catalog_.messages(), &catalog_.notifications(), &catalog_.gestures(),
        &catalog_.captureSettings()}) {
    for (const Target& target : table->targets) {
      ASSERT_FALSE(target.samples.empty());
      for (const Sample& sample : target.samples) {
        // Panels and tour steps reach fields by position, so each sample needs one text per field
        // name.
        ASSERT_EQ(sample.fields.size(), table->field_names.size()) << sample.name;
        if (!target.json) {
          continue;
        }
        for (const std::string& field : sample.fields) {
          // An empty field counts as parsing. As the check below runs for each field, a sample
          // marked broken must be broken in all of them: with the texts "{" and "", the second
          // would fail the test.
          const bool parses = field.empty() || nlohmann::json::accept(field);
          EXPECT_EQ(parses, !sample.broken) << target.name << " / " << sample.name;
        }
      }
    }
  }
}

TEST(SampleCatalogTest, StringFieldsStayAsWrittenAndObjectsBecomeJson) {
  SampleCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.parse(R"({"windows":[{"type":13,"name":"tip","samples":[
      {"name":"a","wnd_init_param":"{\"x\":1}","extra_param":{"msg":"好"}}]}],
    "messages":[{"type":4,"name":"zoom","json":false,"samples":[{"name":"z","text":"125"}]}],
    "notifications":[],"gestures":[],"service_switches":[{"option":"throttle","label":"t"}]})",
                            &error))
      << error;
  const Sample& tip = catalog.windows().targets.at(0).samples.at(0);
  EXPECT_EQ(tip.fields.at(0), R"({"x":1})");
  // Compared as parsed values, since the object was written out with indentation and its exact
  // text does not matter.
  EXPECT_EQ(nlohmann::json::parse(tip.fields.at(1)), nlohmann::json({{"msg", "好"}}));
  EXPECT_FALSE(catalog.messages().targets.at(0).json);
  EXPECT_EQ(catalog.messages().targets.at(0).samples.at(0).fields.at(0), "125");
  EXPECT_FALSE(catalog.serviceSwitches().at(0).flag);
}

TEST(SampleCatalogTest, ABrokenCatalogSaysWhy) {
  // In turn: a syntax error, a missing "messages" section after a valid empty "windows", and a
  // window row without its "type".
  for (const char* text : {"{", R"({"windows":[]})", R"({"windows":[{"name":"no type"}]})"}) {
    SampleCatalog catalog;
    std::string error;
    EXPECT_FALSE(catalog.parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace workbench
