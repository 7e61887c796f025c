/*
 * Takes a copy of the locale and environment on construction; the destructor restores the locale,
 * removes added variables, then resets changed or missing ones.
 */
#include "platform/ui/host_process_state.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace ui {
namespace {

std::map<std::string, std::string> currentEnvironment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    // Splits at the first equals sign, so "A=b=c" gives the name A and the value "b=c".
    const char* equals = std::strchr(*entry, '=');
    if (equals) {
      variables.emplace(std::string(*entry, static_cast<size_t>(equals - *entry)), equals + 1);
    }
  }
  return variables;
}

}  // namespace

HostProcessState::HostProcessState() : environment_(currentEnvironment()) {
  // A null locale only queries. The result is copied because later setlocale calls may overwrite
  // it.
  const char* locale = std::setlocale(LC_ALL, nullptr);
  locale_ = locale ? locale : "C";
}

HostProcessState::~HostProcessState() {
  std::setlocale(LC_ALL, locale_.c_str());
  // Only what changed is written back, so an untouched environment sees no write at all.
  std::vector<std::string> added;
  for (const auto& [name, value] : currentEnvironment()) {
    if (!environment_.contains(name)) {
      added.push_back(name);
    }
  }
  for (const std::string& name : added) {
    unsetenv(name.c_str());
  }
  for (const auto& [name, value] : environment_) {
    const char* now = std::getenv(name.c_str());
    // Null means that the variable was removed since the snapshot.
    if (!now || value != now) {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
}

}  // namespace ui
