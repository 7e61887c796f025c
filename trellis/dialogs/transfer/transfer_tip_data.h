#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace trellis {

// One status record of the browser's cloud transfers (host message type 3): the figures of
// the downloads or the uploads that run now.
class TransferTipData {
 public:
  // The record in a message's JSON object; none (logged) for an absent, empty or malformed
  // text. Values of the wrong kind keep their defaults.
  static std::unique_ptr<TransferTipData> parseData(const std::string& text);

  bool verify_ = false;        // still gathering file information, no speed yet
  bool upload_ = false;        // the upload tip's record; the download tip's otherwise
  double progress_ = 0;        // percent
  int64_t network_speed_ = 0;  // bytes per second
  int64_t task_count_ = 0;

  // Texts are read and written whole.
  std::string remaining_time() const;
  void set_remaining_time(std::string text);
  std::string file_name() const;
  void set_file_name(std::string text);

 private:
  mutable std::mutex text_mutex_;
  std::string remaining_time_;
  std::string file_name_;
};

}  // namespace trellis
