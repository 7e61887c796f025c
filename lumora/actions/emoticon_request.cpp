#include "lumora/actions/emoticon_request.h"

#include "lumora/actions/image_page_url.h"
#include "lumora/window/hud_view.h"
#include "platform/base/json_reader.h"
#include "platform/base/log.h"

namespace lumora {

std::optional<std::string> emoticonFormBody(int64_t type, const std::string& sha) {
  const std::string value = escapeUrlComponent(sha);
  if (type == 2) {
    platform::logf("type=2&sha=%s", value.c_str());
    return "type=2&sha=" + value;
  }
  if (type == 1) {
    // Kind 1 names the custom folder as its code and the picture as its use_code.
    platform::logf("type=1&code=Custom/&use_code=%s", value.c_str());
    return "type=1&code=" + escapeUrlComponent("custom/") + "&use_code=" + value;
  }
  return std::nullopt;
}

platform::net::HttpRequest emoticonRequest(const std::string& cloud_api_host,
                                           const std::string& body,
                                           const std::string& cookie) {
  platform::net::HttpRequest request;
  request.method = "POST";
  request.url = cloud_api_host + "/api/1.0/web/1.0/5/face/add_custom_face";
  request.headers = {{"Accept", "application/json, text/javascript, */*; q=0.01"},
                     {"Accept-Language", "zh-CN,zh;q=0.8"},
                     {"Content-Type", "application/x-www-form-urlencoded"},
                     {"Cookie", cookie}};
  request.body = body;
  return request;
}

EmoticonOutcome emoticonOutcome(const std::string& reply) {
  // These defaults match no case below, so a reply that is not a JSON object falls through to the
  // last return.
  int64_t state = -1;
  int64_t code = 0;
  std::string message;
  bool has_message = false;
  if (const auto json = platform::parseJson(reply); json && json->is_object()) {
    // Keeps the default when the key is missing or its value is not a number; a state sent as the
    // string "1" is therefore no success.
    const auto number = [&](const char* key, int64_t& out) {
      const auto found = json->find(key);
      if (found != json->end() && found->is_number()) {
        out = platform::jsonToInt64(*found).value_or(out);
      }
    };
    number("state", state);
    number("code", code);
    has_message = platform::JsonReader(*json).readString("message", message);
  }
  platform::logf("state: %ld, code=%ld, %s", static_cast<long>(state), static_cast<long>(code),
                 has_message ? message.c_str() : "(null)");
  if (state == 1) {
    return {true, "添加成功", kHudSuccess};
  }
  if (code == 48007) {
    return {false, "请重新尝试", kHudWarning};
  }
  if (code == 48001) {
    return {false, "表情已存在", kHudWarning};
  }
  // The service's own message is shown only here; the two codes above replace it with fixed texts.
  return {false, has_message ? message : "添加失败", kHudFailure};
}

}  // namespace lumora
