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
  // The WM_CLASS its windows have (StartupWMClass); empty when the entry does not say.
  std::string startup_wm_class;
  std::string exec;  // the Exec value as written, for a launch with files or addresses
};

// The entry of an application ("Type=Application", a usable Exec, not Hidden); no value for any
// other file.
std::optional<DesktopEntry> parseDesktopEntry(const std::string& path, std::string_view content);

// The Exec value split into arguments by the quoting rules of desktop entries; no value when the
// quoting is broken. %u and %f become the first of `uris` (or nothing), %U and %F all of them,
// %c becomes `name`, %k becomes `path`, %% a percent sign; the deprecated codes are removed.
std::optional<std::vector<std::string>> splitExec(std::string_view exec,
                                                  const std::string& name,
                                                  const std::string& path,
                                                  const std::vector<std::string>& uris = {});

// The folders searched for entries, most important first: $XDG_DATA_HOME/applications, then
// each of $XDG_DATA_DIRS with "/applications" (with the standard defaults when unset).
std::vector<std::string> applicationDirectories();

}  // namespace platform
