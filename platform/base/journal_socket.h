#pragma once

#include <string>

namespace platform {

// A datagram connection to the journal's native socket: each line is one entry with the
// program's identifier and the "notice" priority.
class JournalSocket {
 public:
  JournalSocket(std::string path, std::string identifier);
  ~JournalSocket();
  JournalSocket(const JournalSocket&) = delete;
  JournalSocket& operator=(const JournalSocket&) = delete;

  // False when the journal did not take the entry. The line holds no line break.
  bool send(const std::string& line);

 private:
  std::string identifier_;
  int fd_ = -1;
};

}  // namespace platform
