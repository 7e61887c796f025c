/*
 * Turns a JSON text into a record of transfer figures. The flags and numbers are read straight
 * into public fields, while the two texts go through setters that share one mutex with their
 * getters. That mutex covers the texts only, not the other fields.
 */
#include "trellis/dialogs/transfer/transfer_tip_data.h"

#include <utility>

#include "platform/base/json_reader.h"
#include "platform/base/log.h"

namespace trellis {

std::unique_ptr<TransferTipData> TransferTipData::parseData(const std::string& text) {
  if (text.empty()) {
    platform::logf("!!!parse TransferTipData value is nil");
    return nullptr;
  }
  std::optional<platform::Json> json = platform::parseJson(text);
  // Well-formed JSON that is no object, such as an array or a bare number, is refused too.
  if (!json || !json->is_object()) {
    platform::logf("ParseUserInfo failed!");
    return nullptr;
  }
  auto data = std::make_unique<TransferTipData>();
  const platform::JsonReader reader(*json);
  reader.readBool("verify", data->verify_);
  reader.readBool("upload", data->upload_);
  std::string remaining_time;
  if (reader.readString("remaining_time", remaining_time)) {
    data->set_remaining_time(std::move(remaining_time));
  }
  reader.readDouble("progress", data->progress_);
  reader.readInt64("network_speed", data->network_speed_);
  reader.readInt64("task_count", data->task_count_);
  std::string file_name;
  if (reader.readString("file_name", file_name)) {
    data->set_file_name(std::move(file_name));
  }
  return data;
}

std::string TransferTipData::remaining_time() const {
  // The returned copy is made before the lock is released, so no caller holds a reference into the
  // record.
  std::lock_guard lock(text_mutex_);
  return remaining_time_;
}

void TransferTipData::set_remaining_time(std::string text) {
  // The caller's text was already copied or moved into the parameter, so only a move happens under
  // the lock.
  std::lock_guard lock(text_mutex_);
  remaining_time_ = std::move(text);
}

std::string TransferTipData::file_name() const {
  std::lock_guard lock(text_mutex_);
  return file_name_;
}

void TransferTipData::set_file_name(std::string text) {
  std::lock_guard lock(text_mutex_);
  file_name_ = std::move(text);
}

}  // namespace trellis
