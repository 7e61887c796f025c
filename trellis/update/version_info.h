#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/json_reader.h"

namespace trellis {

// The "data" record of the version information the update window fetches: the newest version,
// where its installer lies, how large it is and its release notes.
struct VersionInfo {
  std::string version_code;
  std::string version_url;
  int64_t version_size = 0;
  std::string version_desc;

  // The record of an answer whose "state" is true (or a non-zero number) and that holds a "data"
  // object; none otherwise, after the failure's log line. Missing or mistyped members keep their
  // defaults.
  static std::optional<VersionInfo> parse(const platform::Json& answer);
};

}  // namespace trellis
