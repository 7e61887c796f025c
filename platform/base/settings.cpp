#include "platform/base/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/log.h"

namespace platform {
namespace {

// Every default lives here. Hosts use the reserved .example domain so that nothing reaches a
// real site by accident; time-outs are in seconds.
Json defaults() {
  return Json{
      {"kMainSiteHost", "https://www.zelk.example"},
      {"kTeamSiteHost", "https://team.zelk.example"},
      {"kTeamSiteTestHost", "https://team-test.zelk.example"},
      {"kForumSiteHost", "https://bbs.zelk.example"},
      {"kHomePageUrl", "https://www.zelk.example/"},
      {"kMakerDomain", "zelk.example"},
      {"kUserApiHost", "https://my.zelk.example"},
      {"kUserApiTestHost", "https://my-test.zelk.example"},
      {"kImagePageHost", "https://img.zelk.example"},
      {"kCloudApiHost", "https://cloud.zelk.example"},
      {"kSupportZelk", "https://www.zelk.example/product_browser"},
      {"kOnLineHelpZelk", "https://www.zelk.example/feedback/main"},
      {"kAvatarRequestTimeout", 15},
      {"kAccountRequestTimeout", 15},
      {"kRequestTimeout", 30},
      // Longest silence an asynchronous transfer (the installer download) accepts.
      {"kTransferIdleTimeout", 60},
      // PEM file of the certificates HTTPS servers are checked against; empty means the
      // system's store. Verification itself is never switched off.
      {"kTlsCaFile", ""},
      // Longest file name, in bytes of UTF-8: what Linux file systems hold in one name.
      {"kMaxFileNameLength", 255},
      // Longest answer accepted from a JSON endpoint (version check, account API), in bytes.
      {"kMaxJsonAnswerBytes", 4 * 1024 * 1024},
      // Longest run of a user's gesture script before it is stopped (seconds; 0: no limit).
      {"kScriptTimeLimit", 5},
      // Name under which the host application keeps its preferences.
      {"hostApplicationName", "ZelkBrowser"},
      // Folder from which helper programs (the gesture agent) are found; empty means the folder
      // of the UI library itself, where the agent is installed beside it.
      {"mainBundlePath", ""},
      // Window class (WM_CLASS) of the library's windows; empty means the host program's name.
      {"windowClassName", ""},
  };
}

Json readOverrides() {
  const char* path = std::getenv("TRELLIS_SETTINGS");
  if (!path || !*path) {
    return Json::object();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    logf("[settings] cannot read TRELLIS_SETTINGS file %s", path);
    return Json::object();
  }
  std::stringstream content;
  content << file.rdbuf();
  auto parsed = parseJson(content.str());
  if (!parsed || !parsed->is_object()) {
    logf("[settings] TRELLIS_SETTINGS file %s is not a JSON object; defaults kept", path);
    return Json::object();
  }
  return *parsed;
}

}  // namespace

const Settings& Settings::instance() {
  static const Settings settings = fromOverrides(readOverrides());
  return settings;
}

Settings Settings::fromOverrides(const Json& overrides) {
  Settings settings;
  settings.values_ = defaults();
  if (overrides.is_object()) {
    for (auto& [key, value] : overrides.items()) {
      settings.values_[key] = value;
    }
  }
  return settings;
}

const Json& Settings::value(std::string_view key) const {
  static const Json none;
  auto found = values_.find(key);
  return found == values_.end() ? none : *found;
}

std::string Settings::text(std::string_view key) const {
  const Json& v = value(key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

double Settings::number(std::string_view key) const {
  const Json& v = value(key);
  return v.is_number() ? v.get<double>() : 0.0;
}

bool Settings::flag(std::string_view key) const {
  const Json& v = value(key);
  return v.is_boolean() ? v.get<bool>() : (v.is_number() && v.get<double>() != 0.0);
}

}  // namespace platform
