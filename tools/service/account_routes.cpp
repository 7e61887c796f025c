// Account endpoints that libaccount_agent fetches with the browser's cookie:
//   GET /app/user/info     the signed-in user's profile (the record the user panel reads)
//   GET /0/portal/groups   the user's teams
//   --account-user-name TEXT   the profile's user name (李雷)
//   --account-userkey TEXT     the profile's userkey (random for each answer)
//   --account-mark N           membership mark (10239); the membership runs a year from start
//   --account-status CODE      HTTP status of both answers (200)
// A request without a Cookie header gets the service's "not signed in" answer. The cookie is
// never printed; the main loop's request lines carry the path only.

#include <chrono>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/service/route_groups.h"

namespace {

constexpr int64_t kUserId = 10086;
constexpr int64_t kGiB = 1024LL * 1024 * 1024;

// A fresh profile key per run: the stand-in holds no fixed secret.
std::string randomUserKey() {
  std::random_device random;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string key;
  for (int i = 0; i < 32; ++i) {
    key.push_back("0123456789abcdef"[digit(random)]);
  }
  return key;
}

std::string profileAnswer(const ServiceContext& context) {
  const ServiceOptions& options = context.options;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const int64_t expire = now + 365 * 24 * 3600;
  const std::string face = context.file_base + "/avatar/" + std::to_string(kUserId);
  const double total = 2048.0 * kGiB;
  const double remain = 1536.0 * kGiB;
  nlohmann::ordered_json data = {
      {"user_id", kUserId},
      {"user_name", options.text("account-user-name", "李雷")},
      {"userkey", options.text("account-userkey", randomUserKey())},
      {"face_l", face + "_l.png"},
      {"face_m", face + "_m.png"},
      {"face_s", face + "_s.png"},
      {"rank", 1},
      {"liang", 0},
      {"mark", 1},
      {"mark2", options.number("account-mark", 10239)},
      {"mark3", 0},
      {"vip", 1},
      {"global", 0},
      {"forever", 0},
      {"privilege_mark", 0},
      // The service sends the end of the membership as decimal text.
      {"expire", std::to_string(expire)},
      {"space",
       {{"size_total_extend", 0},
        {"size_total_vip", 2048 * kGiB},
        {"upload_size_limit", "1073741824"},
        {"size_used", static_cast<int64_t>(total - remain)},
        {"size_total_base", 0},
        {"size_auto_incr", 0.0},
        {"size_total", total},
        {"size_remain", remain},
        {"size_used_percent", 25.0}}},
      {"speedup", {{"is_valid", 1}, {"expire", expire}}},
  };
  return nlohmann::ordered_json{{"state", true}, {"data", data}}.dump();
}

std::string groupsAnswer() {
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  groups.push_back({{"group_id", 5001}, {"name", "产品组"}, {"member_count", 12}});
  groups.push_back({{"group_id", 5002}, {"name", "设计组"}, {"member_count", 5}});
  return nlohmann::ordered_json{{"state", true}, {"data", groups}}.dump();
}

std::string signedOutAnswer() {
  return nlohmann::ordered_json{{"state", false}, {"errno", 99}, {"error", "请先登录"}}.dump();
}

httplib::Server::Handler answerSignedIn(std::string answer, int status) {
  return [answer = std::move(answer), status](const httplib::Request& request,
                                              httplib::Response& response) {
    const bool signed_in = !request.get_header_value("Cookie").empty();
    response.status = status;
    response.set_content(signed_in ? answer : signedOutAnswer(), "application/json");
  };
}

}  // namespace

void addAccountRoutes(httplib::Server& server, const ServiceContext& context) {
  const int status = static_cast<int>(context.options.number("account-status", 200));
  server.Get("/app/user/info", answerSignedIn(profileAnswer(context), status));
  server.Get("/0/portal/groups", answerSignedIn(groupsAnswer(), status));
}
