#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trellis/chat/yun_msg_extra_data.h"

namespace trellis {

// One notification popup's record: what the popup shows and what a click on it needs. Kinds:
// 1 task-like item, 2 calendar entry, 3 news item, 5 system notice, 6 group notice, 7 chat
// message. Missing texts are empty.
class NotifyInfo {
 public:
  static constexpr int32_t kMaxUnreadCount = 99;

  // A chat-message record from the JSON text the host sends with onVokkoNotification, or none.
  // On a high-density main screen the avatar link asks for the double-resolution picture.
  static std::optional<NotifyInfo> analysisMsg(std::string_view text);
  static std::optional<NotifyInfo> analysisMsg(std::string_view text, bool high_density);

  int32_t notify_type_() const { return notify_type_value_; }
  void set_notify_type_(int32_t type) { notify_type_value_ = type; }
  int32_t unread_count_() const { return unread_count_value_; }
  void set_unread_count_(int32_t count) { unread_count_value_ = count; }
  const std::string& str_subject_() const { return str_subject_value_; }
  void set_str_subject_(std::string text) { str_subject_value_ = std::move(text); }
  const std::string& str_content_() const { return str_content_value_; }
  void set_str_content_(std::string text) { str_content_value_ = std::move(text); }
  const std::string& str_image_url_() const { return str_image_url_value_; }
  void set_str_image_url_(std::string url) { str_image_url_value_ = std::move(url); }
  const std::string& str_left_click_url_() const { return str_left_click_url_value_; }
  void set_str_left_click_url_(std::string url) { str_left_click_url_value_ = std::move(url); }
  const std::string& str_right_click_url_() const { return str_right_click_url_value_; }
  void set_str_right_click_url_(std::string url) { str_right_click_url_value_ = std::move(url); }
  // Present on chat messages only.
  const std::optional<YunMsgExtraData>& extra_data_() const { return extra_data_value_; }
  void set_extra_data_(std::optional<YunMsgExtraData> data) { extra_data_value_ = std::move(data); }

 private:
  int32_t notify_type_value_ = 0;
  int32_t unread_count_value_ = 0;
  std::string str_subject_value_;
  std::string str_content_value_;
  std::string str_image_url_value_;
  std::string str_left_click_url_value_;
  std::string str_right_click_url_value_;
  std::optional<YunMsgExtraData> extra_data_value_;
};

}  // namespace trellis
