#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starts `command` (its program looked up in $PATH unless it names a path) in
// `working_directory` (the host's own when empty), with standard input from /dev/null, none of
// the host's descriptors but the standard three, no blocked signals and the signals a host's
// loop handles back at their defaults. Gives the program's process id, or nothing with the
// reason logged under `what`.
//
// The host's process is never forked: a fork would copy a large browser's page tables and mark
// all its memory copy-on-write, which every one of its threads would then pay for in faults.
// The program is reaped from the default main context when it ends, so it never lingers as a
// zombie of the host.
std::optional<int> spawnDetached(const std::vector<std::string>& command,
                                 const std::string& working_directory,
                                 const std::string& what);

}  // namespace platform
