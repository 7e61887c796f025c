/*
 * Holds one user's profile as plain values with a getter and a setter for each. ParseUserInfo
 * fills them from JSON, while the setters store what they are given without the parser's rules,
 * which lets the display tests build a profile by hand. The object does no locking of its own.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/json_reader.h"

namespace trellis {

// The signed-in user's profile, read from the JSON text the host sends with the user panel.
class UserInfo {
 public:
  // Reads the profile; true when the text parsed as a JSON object. A key the text leaves out, or
  // gives with a value of another kind, keeps the field's value. A failed parse changes nothing.
  bool ParseUserInfo(std::string_view text);

  int64_t user_id() const { return user_id_; }
  void set_user_id(int64_t value) { user_id_ = value; }

  const std::string& user_name() const { return user_name_; }
  // Taken by value and moved, so a caller passing a temporary pays for no copy of the text.
  void set_user_name(std::string value) { user_name_ = std::move(value); }

  // Read from the key "userkey". The panel's tests require that this value never appears in a log
  // line, so keep it out of any new logging.
  const std::string& user_key() const { return user_key_; }
  void set_user_key(std::string value) { user_key_ = std::move(value); }

  const std::string& face_l() const { return face_l_; }
  void set_face_l(std::string value) { face_l_ = std::move(value); }

  const std::string& face_m() const { return face_m_; }
  void set_face_m(std::string value) { face_m_ = std::move(value); }

  // Address of the small picture, the one the panel's avatar is expected to show even when face_l
  // is given too.
  const std::string& face_s() const { return face_s_; }
  void set_face_s(std::string value) { face_s_ = std::move(value); }

  int64_t rank() const { return rank_; }
  void set_rank(int64_t value) { rank_ = value; }

  int64_t liang() const { return liang_; }
  void set_liang(int64_t value) { liang_ = value; }

  int64_t mark() const { return mark_; }
  void set_mark(int64_t value) { mark_ = value; }

  // Selects the membership badge. After a parse it holds the text's "mark3" if that was present
  // and not 0, otherwise "mark2".
  int64_t mark2() const { return mark2_; }
  void set_mark2(int64_t value) { mark2_ = value; }

  int64_t vip() const { return vip_; }
  void set_vip(int64_t value) { vip_ = value; }

  int64_t global() const { return global_; }
  void set_global(int64_t value) { global_ = value; }

// Qt's `forever` keyword must not take the field's name where Qt's headers came first.
#pragma push_macro("forever")
#undef forever
  // The macro is put aside just for this declaration and restored afterwards, so code that
  // includes this header can still use the keyword.
  int64_t forever() const {
    return forever_;
  }
#pragma pop_macro("forever")
  // Needs no such guard: a macro replaces whole tokens only, and set_forever and forever_ are
  // different tokens.
  void set_forever(int64_t value) {
    forever_ = value;
  }

  int64_t privilege_mark() const {
    return privilege_mark_;
  }
  void set_privilege_mark(int64_t value) {
    privilege_mark_ = value;
  }

  // End of the membership in seconds since 1970. The badge counts it as over from this very second
  // on, so the initial 0 reads as expired.
  int64_t expire() const {
    return expire_;
  }
  void set_expire(int64_t value) {
    expire_ = value;
  }

  int64_t size_total_extend() const {
    return size_total_extend_;
  }
  void set_size_total_extend(int64_t value) {
    size_total_extend_ = value;
  }

  int64_t size_total_vip() const {
    return size_total_vip_;
  }
  void set_size_total_vip(int64_t value) {
    size_total_vip_ = value;
  }

  // Unlike its neighbours this goes back to 0 when a parsed "space" object lacks it, so it does
  // not keep an earlier limit.
  int64_t upload_size_limit() const {
    return upload_size_limit_;
  }
  void set_upload_size_limit(int64_t value) {
    upload_size_limit_ = value;
  }

  // The panel's space line does not use this; it shows size_total less size_remain.
  int64_t size_used() const {
    return size_used_;
  }
  void set_size_used(int64_t value) {
    size_used_ = value;
  }

  int64_t size_total_base() const {
    return size_total_base_;
  }
  void set_size_total_base(int64_t value) {
    size_total_base_ = value;
  }

  double size_auto_incr() const {
    return size_auto_incr_;
  }
  void set_size_auto_incr(double value) {
    size_auto_incr_ = value;
  }

  double size_total() const {
    return size_total_;
  }
  void set_size_total(double value) {
    size_total_ = value;
  }

  double size_remain() const {
    return size_remain_;
  }
  void set_size_remain(double value) {
    size_remain_ = value;
  }

  double size_used_percent() const {
    return size_used_percent_;
  }
  void set_size_used_percent(double value) {
    size_used_percent_ = value;
  }

  int64_t speedup_valid() const {
    return speedup_valid_;
  }
  void set_speedup_valid(int64_t value) {
    speedup_valid_ = value;
  }

  // Comes from "expire" inside the "speedup" object and is independent of expire().
  int64_t speedup_expire() const {
    return speedup_expire_;
  }
  void set_speedup_expire(int64_t value) {
    speedup_expire_ = value;
  }

 private:
  // Both readers expect a reader over a JSON object; ParseUserInfo checks the kind before it calls
  // them.
  void readSpace(const platform::JsonReader& space);
  void readSpeedup(const platform::JsonReader& speedup);

  // The initial values matter: they are what a getter returns for a key that no parsed text has
  // supplied.
  int64_t user_id_ = 0;
  std::string user_name_;
  std::string user_key_;
  std::string face_l_;
  std::string face_m_;
  std::string face_s_;
  int64_t rank_ = 0;
  int64_t liang_ = 0;
  int64_t mark_ = 0;
  int64_t mark2_ = 0;
  int64_t vip_ = 0;
  int64_t global_ = 0;
  int64_t forever_ = 0;
  int64_t privilege_mark_ = 0;
  int64_t expire_ = 0;
  int64_t size_total_extend_ = 0;
  int64_t size_total_vip_ = 0;
  int64_t upload_size_limit_ = 0;
  int64_t size_used_ = 0;
  int64_t size_total_base_ = 0;
  double size_auto_incr_ = 0;
  double size_total_ = 0;
  double size_remain_ = 0;
  double size_used_percent_ = 0;
  int64_t speedup_valid_ = 0;
  int64_t speedup_expire_ = 0;
};

}  // namespace trellis
