/*
 * Collects the command line into a map of names to texts; the getters look names up there and
 * convert to a number only on request.
 */
#include "tools/service/service_options.h"

#include "platform/base/leading_integer.h"

bool ServiceOptions::parse(int argc, char** argv, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!arg.starts_with("--") || arg.size() == 2) {
      *error = "unexpected argument " + arg;
      return false;
    }
    const std::string name = arg.substr(2);
    // The next word is the value unless it starts with two dashes, so "--port -1" stores "-1". A
    // repeated name keeps its last value.
    const bool has_value = i + 1 < argc && !std::string(argv[i + 1]).starts_with("--");
    values_[name] = has_value ? argv[++i] : "";
  }
  return true;
}

bool ServiceOptions::has(const std::string& name) const {
  return values_.contains(name);
}

std::string ServiceOptions::text(const std::string& name, const std::string& fallback) const {
  auto found = values_.find(name);
  return found == values_.end() ? fallback : found->second;
}

// The fallback covers only an absent name; a name given without a value still goes through
// leadingInteger.
int64_t ServiceOptions::number(const std::string& name, int64_t fallback) const {
  auto found = values_.find(name);
  return found == values_.end() ? fallback : platform::leadingInteger(found->second);
}
