#pragma once

#include <cstdint>
#include <map>
#include <string>

// The service's command line: "--name value" pairs and bare "--flag"s. Each endpoint group reads
// the names it knows, so a new group needs no change here.
class ServiceOptions {
 public:
  // Returns false (and names the culprit in `error`) for an argument that is not "--name".
  bool parse(int argc, char** argv, std::string* error);

  bool has(const std::string& name) const;
  std::string text(const std::string& name, const std::string& fallback = "") const;
  int64_t number(const std::string& name, int64_t fallback = 0) const;

 private:
  std::map<std::string, std::string> values_;
};
