#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the workspace needs of an application's desktop entry (<identifier>.desktop): the
// program to start and the arguments it always gets.
struct DesktopEntry {
  std::string identifier;  // the file name without ".desktop"
  std::string path;
  std::string name;
  // Program and arguments of the Exec key, field codes removed: started as is, never by a shell.
  std::vector<std::string> command;
  std::string working_directory;  // the Path key; empty for the launcher's own
};

// The entry of an application ("Type=Application", a usable Exec, not Hidden); no value for any
// other file.
std::optional<DesktopEntry> parseDesktopEntry(const std::string& path, std::string_view content);

// The Exec value split into arguments by the quoting rules of desktop entries; no value when the
// quoting is broken. %f, %u and the like are removed (nothing is opened), %c becomes `name`,
// %k becomes `path`, %% a percent sign.
std::optional<std::vector<std::string>> splitExec(std::string_view exec,
                                                  const std::string& name,
                                                  const std::string& path);

// The folders searched for entries, most important first: $XDG_DATA_HOME/applications, then
// each of $XDG_DATA_DIRS with "/applications" (with the standard defaults when unset).
std::vector<std::string> applicationDirectories();

}  // namespace platform
