/*
 * Parses the host's chat-message JSON into a NotifyInfo of kind 7. Only a usable unreadCount is
 * required; other members fall back to empty text or 0.
 */
#include "trellis/chat/notify_info.h"

#include <utility>

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "trellis/base/resources.h"

namespace trellis {
namespace {

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// matched again. `from` must not be empty, since an empty pattern matches at every position.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The double-resolution variants of the service's avatar sizes.
std::string doubleResolutionLink(std::string link) {
  replaceAll(link, "_l.jpg?t=", "_2l.jpg?t=");
  replaceAll(link, "_m.jpg?t=", "_2m.jpg?t=");
  replaceAll(link, "_s.jpg?t=", "_2s.jpg?t=");
  return link;
}

// The read result is dropped on purpose: a missing member simply leaves the text empty.
std::string textMember(const platform::JsonReader& reader, std::string_view key) {
  std::string text;
  reader.readString(key, text);
  return text;
}

}  // namespace

std::optional<NotifyInfo> NotifyInfo::analysisMsg(std::string_view text) {
  return analysisMsg(text, isRetinaScreen());
}

std::optional<NotifyInfo> NotifyInfo::analysisMsg(std::string_view text, bool high_density) {
  if (text.empty()) {
    platform::logf("!!!Dorv:[Notification]analysisMsg msg length is 0");
    return std::nullopt;
  }
  const auto json = platform::parseJson(text);
  if (!json || !json->is_object()) {
    return std::nullopt;
  }
  const platform::JsonReader reader(*json);
  // A number (booleans count as numbers); text is refused.
  int32_t unread = 0;
  if (!reader.readInt32("unreadCount", unread) || unread < 0) {
    return std::nullopt;
  }

  NotifyInfo info;
  YunMsgExtraData extra;
  info.set_notify_type_(7);
  // Caps the count, so 150 becomes 99 and 98 stays 98.
  info.set_unread_count_(unread < kMaxUnreadCount ? unread : kMaxUnreadCount);
  extra.set_id_(textMember(reader, "key"));
  info.set_str_subject_(textMember(reader, "title"));
  info.set_str_content_(textMember(reader, "content"));
  std::string icon = textMember(reader, "icon");
  // A link without one of the size suffixes passes through doubleResolutionLink unchanged.
  info.set_str_image_url_(high_density && !icon.empty() ? doubleResolutionLink(std::move(icon))
                                                        : std::move(icon));
  int64_t gid = 0;
  // Accepts 7 as well as "12abc", which gives 12; an unusable value leaves 0.
  reader.readNumberOrNumericText("gid", gid);
  extra.set_gid_(gid);
  info.set_extra_data_(std::move(extra));
  return info;
}

}  // namespace trellis
