// The image viewer's fetch against a hostile service: the faulty picture ends as the placeholder
// in bounded time with a log line, and the healthy picture of the same list is shown as usual.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lumora/host/lumora_controller.h"
#include "lumora/model/images_model.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "tests/e2e/faults/fault_table.h"

namespace lumora {
namespace {

using faults::Arrival;

class ImagesModelFaults : public testing::Test {
 protected:
  void SetUp() override { LumoraController::getInstance().setCookie("sid=faults"); }
};

TEST_F(ImagesModelFaults, AFaultyPictureEndsAsThePlaceholderBesideTheHealthyOne) {
  for (const faults::Fault& fault : faults::allFaults()) {
    SCOPED_TRACE(fault.kind);
    auto service = faults::startFaultyService(fault, "/avatar/faulty_l\\.png");
    ASSERT_TRUE(service->ready());
    const nlohmann::json list = {
        {"c_index", 0},
        {"pics",
         {{{"o_url", faults::secureUrl(*service, "/avatar/faulty_l.png")}},
          {{"o_url", faults::secureUrl(*service, "/avatar/healthy_l.png")}}}}};
    platform::LogCapture log;
    auto model = ImagesModel::initWithJson(list.dump());
    ASSERT_TRUE(model);
    ASSERT_TRUE(
        platform::runMainLoopUntil([&] { return model->isLoaded(0) && model->isLoaded(1); }, 20000))
        << "the fetch loop never ended";

    const ImageRecord& faulty = model->images()[0];
    EXPECT_EQ(faulty.image, ImageContent::kPlaceholder);
    EXPECT_FALSE(faulty.exist);
    EXPECT_EQ(faulty.stored, nullptr);
    if (fault.arrival == Arrival::kWrongContent) {
      EXPECT_TRUE(log.contains("[Lumora]image data "));
    } else {
      const std::string failed = "[Lumora]image request failed: ";
      // The viewer's limit is 128 MiB: a slow build (ThreadSanitizer's, 90 MB in the binary's
      // 2 s) reaches the request time-out first, which ends the endless body as surely.
      const bool endless_timed_out = std::string_view(fault.kind) == "endless-body" &&
                                     log.contains(failed + "Operation timed out");
      EXPECT_TRUE(log.contains(failed + (fault.reason ? fault.reason : "")) || endless_timed_out);
    }

    const ImageRecord& healthy = model->images()[1];
    EXPECT_EQ(healthy.image, ImageContent::kFetched);
    EXPECT_TRUE(healthy.exist);
    ASSERT_NE(healthy.stored, nullptr);
    EXPECT_EQ(healthy.stored->pixel_size, QSize(120, 120));
    EXPECT_TRUE(faults::faultsSent(*service));
  }
}

}  // namespace
}  // namespace lumora
