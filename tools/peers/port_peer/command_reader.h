#pragma once

#include <functional>
#include <string>
#include <vector>

// Reads command lines from standard input and from a named pipe (created when missing, kept open
// for writing too so that a writer closing it is not the end) on the main loop.
class CommandReader {
 public:
  using Handler = std::function<void(const std::string& line)>;

  CommandReader(const std::string& fifo_path, Handler handler);
  CommandReader(const CommandReader&) = delete;
  CommandReader& operator=(const CommandReader&) = delete;

  // Blocks the whole program (the main loop stands still, so nothing is read from the peer's
  // port) until a line "resume" arrives on any of the inputs; other lines are dropped meanwhile.
  void pauseUntilResume();

 private:
  struct Input {
    int fd = -1;
    std::string pending;
  };
  // The complete lines read from an input now; false at its end.
  bool readLines(Input& input, std::vector<std::string>& lines);
  void watch(Input& input);

  Handler handler_;
  std::vector<Input> inputs_;
};
