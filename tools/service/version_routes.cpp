// Version information: GET /browser/version_info answers what the update flow reads.
//   --version-code TEXT        newest version (126.0.0.1)
//   --version-desc TEXT        release notes
//   --installer-name NAME      last path component of the installer address
//   --version-size TEXT        announced size (the installer's real size by default); a number,
//                              or with --version-size-as-text the same digits as a JSON string
//   --version-answer TEXT      the whole answer, verbatim (for broken answers)
//   --version-status CODE      HTTP status of the answer (200)
//   --version-delay-ms MS      wait before answering (a stalled service)

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/base/leading_integer.h"
#include "tools/service/route_groups.h"

namespace {

constexpr const char* kDefaultVersion = "126.0.0.1";
constexpr const char* kDefaultNotes =
    "1. 全新的下载管理，支持断点续传\n2. 修复了若干已知问题\n3. 提升了浏览器的稳定性";

std::string buildAnswer(const ServiceContext& context) {
  const ServiceOptions& options = context.options;
  const std::string version = options.text("version-code", kDefaultVersion);
  const std::string name = options.text("installer-name", "ZelkBrowser_" + version + ".dmg");
  const std::string size_text =
      options.text("version-size", options.text("installer-size", "1048576"));
  nlohmann::ordered_json size = platform::leadingInteger(size_text);
  if (options.has("version-size-as-text")) {
    size = size_text;
  }
  nlohmann::ordered_json answer = {
      {"state", true},
      {"data",
       {{"version_code", version},
        {"version_url", context.file_base + "/download/" + name},
        {"version_size", size},
        {"version_desc", options.text("version-desc", kDefaultNotes)}}}};
  return answer.dump();
}

}  // namespace

void addVersionRoutes(httplib::Server& server, const ServiceContext& context) {
  const ServiceOptions& options = context.options;
  const std::string answer =
      options.has("version-answer") ? options.text("version-answer") : buildAnswer(context);
  const int status = static_cast<int>(options.number("version-status", 200));
  const std::chrono::milliseconds delay(options.number("version-delay-ms", 0));

  server.Get("/browser/version_info",
             [answer, status, delay](const httplib::Request&, httplib::Response& response) {
               std::this_thread::sleep_for(delay);
               response.status = status;
               response.set_content(answer, "application/json");
             });
}
