/*
 * Turns a parsed answer into a record by passing two gates, "state" and then "data". Past them
 * nothing fails, since a member that does not fit leaves its field as it was.
 */
#include "trellis/update/version_info.h"

#include <cinttypes>

#include "platform/base/log.h"

namespace trellis {

std::optional<VersionInfo> VersionInfo::parse(const platform::Json& answer) {
  const platform::JsonReader reader(answer);
  bool state = false;
  reader.readBool("state", state);
  // An answer without a true state ends here with no log line; the error line below is for a bad
  // "data" member.
  if (!state) {
    return std::nullopt;
  }
  const platform::Json* data = reader.member("data");
  if (!data || !data->is_object()) {
    platform::logf("Dorv：[Version] parserData error:%s", platform::dumpJson(answer).c_str());
    return std::nullopt;
  }
  platform::logf("getVersionInfo infodata:%s", platform::dumpJson(*data).c_str());
  const platform::JsonReader fields(*data);
  VersionInfo info;
  fields.readString("version_code", info.version_code);
  platform::logf("getVersionInfo newversion:%s", info.version_code.c_str());
  fields.readString("version_url", info.version_url);
  fields.readNumberOrNumericText("version_size", info.version_size);
  // Looked up again in raw form, so the log shows the value as sent beside the number read from
  // it.
  const platform::Json* size = fields.member("version_size");
  platform::logf("version_size:%s dmg_size_:%" PRId64 " ",
                 size ? platform::dumpJson(*size).c_str() : "(null)", info.version_size);
  fields.readString("version_desc", info.version_desc);
  return info;
}

}  // namespace trellis
