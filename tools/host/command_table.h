#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

// The host's commands by name. A line is a command name and its arguments, separated by white
// space; 'single quotes' keep text literally (handy for JSON), "double quotes" allow \ escapes.
class CommandTable {
 public:
  using Handler = std::function<void(const Args&)>;

  // `arity` is the number of arguments, or -1 for any.
  void add(const std::string& name, int arity, const std::string& usage, Handler handler);
  // Runs one line; false for `quit`. Unknown commands and wrong arity print an error.
  bool run(const std::string& line);
  std::string help() const;

  static Args tokenize(const std::string& line, std::string* error);

 private:
  struct Command {
    int arity;
    std::string usage;
    Handler handler;
  };
  std::map<std::string, Command> commands_;
};
