#include "platform/desktop/workspace.h"

#include <dirent.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/desktop/detached_spawn.h"
#include "platform/desktop/process_info.h"

namespace platform {
namespace {

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// A program named the way a command line names it: a path, or a name looked up in $PATH.
std::string resolveProgram(const std::string& program) {
  if (program.empty()) {
    return {};
  }
  if (program.find('/') != std::string::npos) {
    return realPath(program);
  }
  gchar* found = g_find_program_in_path(program.c_str());
  if (!found) {
    return {};
  }
  std::string resolved = realPath(found);
  g_free(found);
  return resolved;
}

// A folder changed this shortly before it was read may change again within the same tick of
// the file system's clock, leaving its time as it was: such a reading is not trusted.
constexpr int64_t kUnsettledNanoseconds = 1000000000;

int64_t nowNanoseconds() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A script starts with "#!": the program it starts is another one.
bool isScript(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  char head[2] = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    return false;
  }
  const size_t read = std::fread(head, 1, sizeof(head), file);
  std::fclose(file);
  return read == 2 && head[0] == '#' && head[1] == '!';
}

std::string baseName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && g_ascii_strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Some programs (Chromium among them) rewrite their command line into one space-joined text
// after start, padded with empty arguments: split such a line back into its words.
std::vector<std::string> wordsOf(std::vector<std::string> arguments) {
  while (arguments.size() > 1 && arguments.back().empty()) {
    arguments.pop_back();
  }
  if (arguments.size() != 1 || arguments.front().find(' ') == std::string::npos ||
      access(arguments.front().c_str(), F_OK) == 0) {
    return arguments;
  }
  std::vector<std::string> words;
  gchar** split = g_strsplit(arguments.front().c_str(), " ", -1);
  for (gchar** word = split; *word; ++word) {
    if (**word) {
      words.emplace_back(*word);
    }
  }
  g_strfreev(split);
  return words;
}

// `expected` appear in `actual` in the same order, not necessarily side by side.
bool inOrderAmong(std::vector<std::string>::const_iterator expected_begin,
                  std::vector<std::string>::const_iterator expected_end,
                  std::vector<std::string>::const_iterator actual_begin,
                  std::vector<std::string>::const_iterator actual_end) {
  for (; expected_begin != expected_end; ++expected_begin) {
    actual_begin = std::find(actual_begin, actual_end, *expected_begin);
    if (actual_begin == actual_end) {
      return false;
    }
    ++actual_begin;
  }
  return true;
}

int64_t modificationTime(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return -1;
  }
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

std::vector<std::string> desktopFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) {
      names.push_back(name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

Workspace& Workspace::sharedWorkspace() {
  static auto* workspace = new Workspace;  // lives as long as the process
  return *workspace;
}

const std::vector<Workspace::IndexedEntry>& Workspace::entries() {
  std::vector<std::pair<std::string, int64_t>> folders;
  for (const std::string& folder : applicationDirectories()) {
    folders.emplace_back(folder, modificationTime(folder));
  }
  // A time far from the reading (even ahead of it, with a skewed clock) is settled.
  const bool settled = std::all_of(folders.begin(), folders.end(), [this](const auto& folder) {
    return std::llabs(folder.second - read_at_) >= kUnsettledNanoseconds;
  });
  if (folders == folders_ && settled) {
    return entries_;
  }
  read_at_ = nowNanoseconds();
  folders_ = std::move(folders);
  entries_.clear();
  processes_.clear();  // what a process runs may have changed with the entries
  std::set<std::string> seen;
  for (const auto& [folder, mtime] : folders_) {
    for (const std::string& name : desktopFiles(folder)) {
      const std::string path = folder + "/" + name;
      const auto content = readFile(path);
      auto entry = content ? parseDesktopEntry(path, *content) : std::nullopt;
      // An identifier found in a more important folder hides the others.
      if (!entry || !seen.insert(entry->identifier).second) {
        continue;
      }
      std::string program = resolveProgram(entry->command.front());
      const bool script = isScript(program);
      entries_.push_back({std::move(*entry), std::move(program), script});
    }
  }
  return entries_;
}

const Workspace::IndexedEntry* Workspace::entryWithIdentifier(const std::string& identifier) {
  const auto& all = entries();
  auto found = std::find_if(all.begin(), all.end(), [&](const IndexedEntry& indexed) {
    return indexed.entry.identifier == identifier;
  });
  return found == all.end() ? nullptr : &*found;
}

std::string Workspace::identifierOfApplicationNamed(const std::string& name) {
  for (const IndexedEntry& indexed : entries()) {
    if (indexed.entry.identifier == name || indexed.entry.name == name) {
      return indexed.entry.identifier;
    }
  }
  return {};
}

std::optional<int> Workspace::launchApplication(const std::string& identifier,
                                                const std::vector<std::string>& uris) {
  const IndexedEntry* found = entryWithIdentifier(identifier);
  if (!found) {
    logf("[workspace] no application %s", identifier.c_str());
    return std::nullopt;
  }
  const DesktopEntry& entry = found->entry;
  const auto command = splitExec(entry.exec, entry.name, entry.path, uris);
  return spawnDetached(*command, entry.working_directory, identifier);
}

bool Workspace::launchApplicationAtPath(const std::string& path,
                                        const std::vector<std::string>& arguments) {
  // A relative path is looked up from the host's working folder (a helper's folder before the
  // host has named it is "."): whatever program lies there is not the one meant.
  if (path.empty() || path.front() != '/') {
    logf("[workspace] cannot launch %s: the path is not absolute", path.c_str());
    return false;
  }
  std::vector<std::string> command{path};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return spawnDetached(command, std::string(), path).has_value();
}

bool Workspace::isApplicationRunning(const std::string& identifier) {
  const std::vector<RunningApplication> running = runningApplications();
  return std::any_of(running.begin(), running.end(),
                     [&](const RunningApplication& app) { return app.identifier == identifier; });
}

std::vector<RunningApplication> Workspace::runningApplications() {
  entries();  // read again if a folder changed, which also forgets what processes ran
  std::vector<RunningApplication> running;
  std::vector<int> pids = userProcessIds();
  std::sort(pids.begin(), pids.end());
  for (int pid : pids) {
    std::string identifier = knownIdentifier(pid);
    if (!identifier.empty()) {
      running.push_back({pid, std::move(identifier)});
    }
  }
  // Forget the processes that have ended.
  for (auto it = processes_.begin(); it != processes_.end();) {
    it = std::binary_search(pids.begin(), pids.end(), it->first) ? std::next(it)
                                                                 : processes_.erase(it);
  }
  return running;
}

std::string Workspace::identifierOfProcess(int pid) {
  entries();  // read again if a folder changed, which also forgets what processes ran
  return knownIdentifier(pid);
}

std::string Workspace::identifierOfWindow(int64_t pid,
                                          const std::string& instance_name,
                                          const std::string& class_name) {
  const auto named = [&](const std::string& name) {
    return !name.empty() && (name == instance_name || name == class_name);
  };
  const auto namedInAnyCase = [&](const std::string& name) {
    return !name.empty() &&
           (equalIgnoringCase(name, instance_name) || equalIgnoringCase(name, class_name));
  };
  for (const IndexedEntry& indexed : entries()) {
    if (named(indexed.entry.startup_wm_class)) {
      return indexed.entry.identifier;
    }
  }
  if (pid > 0 && pid <= INT_MAX) {
    std::string identifier = knownIdentifier(static_cast<int>(pid));
    if (!identifier.empty()) {
      return identifier;
    }
  }
  for (const IndexedEntry& indexed : entries_) {
    if (namedInAnyCase(indexed.entry.identifier) ||
        namedInAnyCase(baseName(indexed.entry.command.front()))) {
      return indexed.entry.identifier;
    }
  }
  return {};
}

std::string Workspace::knownIdentifier(int pid) {
  const uint64_t start_time = processStartTime(pid);
  if (start_time == 0) {
    return {};
  }
  std::string executable = processExecutable(pid);
  auto known = processes_.find(pid);
  if (known != processes_.end() && known->second.start_time == start_time &&
      known->second.executable == executable) {
    return known->second.identifier;
  }
  std::optional<std::string> identifier = identify(pid);
  if (!identifier) {
    return {};
  }
  processes_[pid] = {start_time, std::move(executable), *identifier};
  return *identifier;
}

std::optional<std::string> Workspace::identify(int pid) {
  const auto info = readProcessInfo(pid);
  if (!info || info->arguments.empty()) {
    return std::nullopt;
  }
  const std::string executable = realPath(info->executable);
  const std::vector<std::string> arguments = wordsOf(info->arguments);
  const std::string argument_zero = resolveProgram(arguments.front());
  const IndexedEntry* best = nullptr;
  for (const IndexedEntry& indexed : entries_) {
    if (indexed.program.empty()) {
      continue;
    }
    const auto& expected = indexed.entry.command;
    const bool runs = indexed.program == executable || indexed.program == argument_zero;
    const bool wrapped =
        !runs && indexed.program_is_script && baseName(indexed.program) == baseName(executable);
    if (runs ? expected.size() > arguments.size() ||
                   !std::equal(expected.begin() + 1, expected.end(), arguments.begin() + 1)
             : !wrapped || !inOrderAmong(expected.begin() + 1, expected.end(),
                                         arguments.begin() + 1, arguments.end())) {
      continue;
    }
    if (!best || expected.size() > best->entry.command.size()) {
      best = &indexed;
    }
  }
  return best ? best->entry.identifier : std::string();
}

}  // namespace platform
