/*
 * Turns the text of a desktop entry into a command that can be started without a shell, and lists
 * the folders that hold such entries. The parser collects the keys of the main group with their
 * string escapes undone, then has Exec cut into arguments, and field codes are expanded only after
 * the cut. That order keeps a name, path or address with blanks inside one argument. No state is
 * kept between calls.
 */
#include "platform/desktop/desktop_entry.h"

#include <cstdlib>
#include <map>

namespace platform {
namespace {

// Strips blanks from both ends and a carriage return from the end, so that a value from a file
// with CRLF line ends does not carry the '\r' along. The result is a view into `text` and must not
// outlive it.
std::string_view trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) {
    return {};
  }
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The escapes every string value may hold: \s \n \t \r \\.
std::string unescapeValue(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash that is the last character has nothing to escape and is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      // An unknown escape keeps its backslash, because Exec has a second layer of escapes that
      // splitExec undoes later: \" and \$ must get there intact. A literal backslash in a quoted
      // argument therefore takes four in the file: four become two here and one in splitExec.
      default:
        out += '\\';
        out += value[i];
    }
  }
  return out;
}

// Keys of the [Desktop Entry] group; localised variants ("Name[de]") are not needed.
std::map<std::string, std::string> mainGroup(std::string_view content) {
  std::map<std::string, std::string> keys;
  bool in_main_group = false;
  size_t start = 0;
  // With <= the rest after the last newline is looked at too, even when it is empty. For "a\n"
  // start goes 0, 2, 3: the second round sees an empty line, the third ends the loop.
  while (start <= content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) {
      end = content.size();
    }
    const std::string_view line = trim(content.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    if (line.front() == '[') {
      // Any other header switches collecting off, so the Exec or Name of an action group cannot
      // stand in for the application's own.
      in_main_group = line == "[Desktop Entry]";
      continue;
    }
    const auto equals = line.find('=');
    if (!in_main_group || equals == std::string_view::npos) {
      continue;
    }
    const std::string key(trim(line.substr(0, equals)));
    // The first of several equal keys wins.
    if (key.find('[') == std::string::npos && !keys.count(key)) {
      // Trimmed before the escapes are undone: a blank written as \s at either end of the value
      // survives.
      keys.emplace(key, unescapeValue(trim(line.substr(equals + 1))));
    }
  }
  return keys;
}

// Expands the field codes of one argument into `out`: none, one or (%U, %F) several arguments.
void expandFieldCodes(const std::string& argument,
                      const std::string& name,
                      const std::string& path,
                      const std::vector<std::string>& uris,
                      std::vector<std::string>& out) {
  static constexpr std::string_view kDropped = "dDnNvmi";
  // Without addresses the argument disappears altogether; an empty string in its place would reach
  // the program as an argument.
  if (argument == "%u" || argument == "%f") {
    if (!uris.empty()) {
      out.push_back(uris.front());
    }
    return;
  }
  if (argument == "%U" || argument == "%F") {
    // The addresses are copied straight to the output, so a percent sign in one of them is never
    // taken for a field code.
    out.insert(out.end(), uris.begin(), uris.end());
    return;
  }
  if (argument.size() == 2 && argument[0] == '%' &&
      kDropped.find(argument[1]) != std::string_view::npos) {
    return;
  }
  // Codes within a longer argument are replaced in place, and the argument is kept even if nothing
  // is left of it: "--file=%f" becomes "--file=", and a quoted empty argument stays empty.
  std::string expanded;
  for (size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] != '%' || i + 1 == argument.size()) {
      expanded += argument[i];
      continue;
    }
    const char code = argument[++i];
    if (code == '%') {
      expanded += '%';
    } else if (code == 'c') {
      expanded += name;
    } else if (code == 'k') {
      expanded += path;
    }
    // A code for files or URLs inside a longer argument is not allowed: it stands for nothing.
  }
  out.push_back(std::move(expanded));
}

}  // namespace

// Walks the text once with two flags: `quoted` says whether blanks separate, `in_argument` whether
// an argument has begun, which `current` alone cannot tell when it is empty.
std::optional<std::vector<std::string>> splitExec(std::string_view exec,
                                                  const std::string& name,
                                                  const std::string& path,
                                                  const std::vector<std::string>& uris) {
  std::vector<std::string> raw;
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      // Within quotes a backslash escapes only these four characters; before any other it stands
      // for itself. Outside quotes it is an ordinary character.
      if (c == '\\' && i + 1 < exec.size() &&
          std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
        current += exec[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == '"') {
      quoted = true;
      // Set at the opening quote, so that "" counts as an empty argument. Quotes may also open in
      // mid-argument: a"b c"d gives the one argument ab cd.
      in_argument = true;
    } else if (c == ' ' || c == '\t') {
      if (in_argument) {
        raw.push_back(std::move(current));
        // A moved-from string has no specified content, so it is emptied before the next argument.
        current.clear();
        in_argument = false;
      }
    } else {
      current += c;
      in_argument = true;
    }
  }
  if (quoted) {
    return std::nullopt;
  }
  if (in_argument) {
    raw.push_back(std::move(current));
  }
  std::vector<std::string> arguments;
  for (const std::string& argument : raw) {
    expandFieldCodes(argument, name, path, uris, arguments);
  }
  return arguments;
}

std::optional<DesktopEntry> parseDesktopEntry(const std::string& path, std::string_view content) {
  const auto keys = mainGroup(content);
  auto value = [&](const char* key) {
    auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
  };
  if (value("Type") != "Application" || value("Hidden") == "true") {
    return std::nullopt;
  }
  DesktopEntry entry;
  entry.path = path;
  const auto slash = path.rfind('/');
  // The last path component: "/apps/org.example.Browser.desktop" leaves
  // "org.example.Browser.desktop", and a path without a slash is taken whole.
  entry.identifier = path.substr(slash == std::string::npos ? 0 : slash + 1);
  constexpr std::string_view kSuffix = ".desktop";
  // The length test comes first: it keeps the subtraction from wrapping around and also refuses a
  // file named just ".desktop", whose identifier would be empty.
  if (entry.identifier.size() <= kSuffix.size() ||
      entry.identifier.compare(entry.identifier.size() - kSuffix.size(), kSuffix.size(), kSuffix) !=
          0) {
    return std::nullopt;
  }
  entry.identifier.resize(entry.identifier.size() - kSuffix.size());
  entry.name = value("Name");
  entry.working_directory = value("Path");
  entry.startup_wm_class = value("StartupWMClass");
  entry.exec = value("Exec");
  // No addresses are passed, so file and URL codes vanish from the stored command. An Exec of "%U"
  // alone leaves no program to start and is refused below.
  auto command = splitExec(entry.exec, entry.name, path);
  if (!command || command->empty()) {
    return std::nullopt;
  }
  entry.command = std::move(*command);
  return entry;
}

std::vector<std::string> applicationDirectories() {
  std::vector<std::string> directories;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // An empty variable counts as unset, here and for the other two.
  if (data_home && *data_home) {
    directories.push_back(std::string(data_home) + "/applications");
  } else if (home && *home) {
    directories.push_back(std::string(home) + "/.local/share/applications");
  }
  const char* data_dirs = std::getenv("XDG_DATA_DIRS");
  std::string_view dirs = data_dirs && *data_dirs ? data_dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) {
      end = dirs.size();
    }
    const std::string_view dir = dirs.substr(start, end - start);
    // Empty parts are skipped: "/one::/two" gives two folders, where a bare "/applications" would
    // otherwise slip in between.
    if (!dir.empty()) {
      directories.push_back(std::string(dir) + "/applications");
    }
    start = end + 1;
  }
  return directories;
}

}  // namespace platform
