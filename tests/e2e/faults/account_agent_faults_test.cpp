// The account agent against a hostile service: a fault on the group list never costs the
// profile, the callback always comes (bounded by the time-outs of the five tries), and each
// failed try is logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account_agent/user_manager.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "tests/e2e/faults/fault_table.h"

namespace account_agent {
namespace {

using faults::Arrival;

constexpr const char* kGroupsPath = "/0/portal/groups";
constexpr size_t kTries = 5;

struct Answer {
  std::string user_info;
  std::string group_info;
};

std::vector<Answer>& answers() {
  static std::vector<Answer> received;
  return received;
}

void recordAnswer(int32_t,
                  int32_t,
                  const char* user_info,
                  int32_t user_info_length,
                  const char* group_info,
                  int32_t group_info_length) {
  answers().push_back(
      {std::string(user_info, user_info_length), std::string(group_info, group_info_length)});
}

class AccountAgentFaults : public testing::Test {
 protected:
  void SetUp() override { answers().clear(); }
};

// An answer that arrives counts, whatever it holds: an HTML page is passed through, bytes that
// are not UTF-8 become the empty text. A failed transfer is tried five times and gives the empty
// text. The profile from the healthy endpoint arrives whole every time.
TEST_F(AccountAgentFaults, AFaultyGroupListKeepsTheProfileAndAlwaysAnswers) {
  for (const faults::Fault& fault : faults::allFaults()) {
    SCOPED_TRACE(fault.kind);
    answers().clear();
    auto service = faults::startFaultyService(fault, kGroupsPath);
    ASSERT_TRUE(service->ready());
    const std::string host = faults::secureUrl(*service, "");
    platform::LogCapture log;
    {
      UserManager manager(platform::Settings::fromOverrides(
          {{"kUserApiHost", host}, {"kTeamSiteHost", host}, {"kAccountRequestTimeout", 0.5}}));
      manager.LoginFromCookie("SID=faults-sid");
      manager.GetUserInfo(false, true, &recordAnswer);
      ASSERT_TRUE(platform::runMainLoopUntil([] { return !answers().empty(); }, 30000))
          << "no callback";
    }
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_NE(answers()[0].user_info.find("\"user_name\""), std::string::npos)
        << answers()[0].user_info;
    if (fault.arrival == Arrival::kWrongContent) {
      EXPECT_EQ(log.count("[user manager]getGroupInfoOnThread bret=y"), 1u);
      if (std::string(fault.kind) == "html-body") {
        EXPECT_TRUE(answers()[0].group_info.starts_with("<!DOCTYPE html>"));
      } else {
        EXPECT_EQ(answers()[0].group_info, "");
        EXPECT_TRUE(log.contains("[user manager]getInfoOnThread body of 65536 bytes is not UTF-8"));
      }
    } else {
      EXPECT_EQ(answers()[0].group_info, "");
      EXPECT_EQ(log.count("[user manager]getGroupInfoOnThread bret=n"), kTries);
      EXPECT_EQ(log.count(std::string("[user manager]getInfoOnThread error is ") +
                          (fault.reason ? fault.reason : "")),
                kTries);
    }
    EXPECT_EQ(log.count("[user manager]getUserInfoOnThread bret=y"), 1u);
    EXPECT_TRUE(faults::faultsSent(*service));
  }
}

}  // namespace
}  // namespace account_agent
