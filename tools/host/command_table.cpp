/*
 * Turns a line of text into a call of a registered handler. run() sets blank lines and comments
 * aside, has tokenize() split the rest, takes the first token as the command name and checks the
 * argument count before it calls the handler. Mistakes in a line are printed and the caller goes
 * on; only quit makes run() return false, and it is handled there, not in the table of handlers.
 */
#include "tools/host/command_table.h"

#include <cctype>

#include "tools/host/output.h"

void CommandTable::add(const std::string& name,
                       int arity,
                       const std::string& usage,
                       Handler handler) {
  // Assignment replaces an earlier command of the same name.
  commands_[name] = Command{arity, usage, std::move(handler)};
}

bool CommandTable::run(const std::string& line) {
  // A comment is free text: its apostrophes and quotes are not the script's.
  const size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || line[first] == '#') {
    return true;
  }
  std::string error;
  Args tokens = tokenize(line, &error);
  // tokenize() returns an empty list on an error, so the error has to be checked before the empty
  // case, which is silent.
  if (!error.empty()) {
    output::printError(error);
    return true;
  }
  if (tokens.empty()) {
    return true;
  }
  const std::string name = tokens.front();
  tokens.erase(tokens.begin());
  if (name == "quit") {
    return false;
  }
  auto found = commands_.find(name);
  if (found == commands_.end()) {
    output::printError("unknown command: " + name + " (try help)");
    return true;
  }
  if (found->second.arity >= 0 && static_cast<int>(tokens.size()) != found->second.arity) {
    output::printError("usage: " + name + " " + found->second.usage);
    return true;
  }
  found->second.handler(tokens);
  return true;
}

std::string CommandTable::help() const {
  std::string text;
  for (const auto& [name, command] : commands_) {
    text += name + " " + command.usage + "\n";
  }
  return text + "quit\n";
}

Args CommandTable::tokenize(const std::string& line, std::string* error) {
  Args tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    }
    if (i >= line.size()) {
      break;
    }
    std::string token;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
      const char c = line[i];
      if (c == '\'') {
        const size_t end = line.find('\'', i + 1);
        if (end == std::string::npos) {
          *error = "unterminated ' quote";
          return {};
        }
        // Appends to the current token instead of starting one, so a'b c'd is the single argument
        // "ab cd", and '' is an empty one.
        token += line.substr(i + 1, end - i - 1);
        i = end + 1;
      } else if (c == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') {
          if (line[i] == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            token += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          } else {
            token += line[i];
          }
          ++i;
        }
        if (i >= line.size()) {
          *error = "unterminated \" quote";
          return {};
        }
        ++i;
      } else {
        token += c;
        ++i;
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}
