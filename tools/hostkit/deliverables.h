#pragma once

#include <string>
#include <vector>

#include "tools/hostkit/loaded_library.h"

// The libraries a browser loads from one folder, opened as it opens them. liblumora is optional:
// a folder without it still drives the other two.
class Deliverables {
 public:
  explicit Deliverables(const std::string& libdir);

  const std::string& libdir() const { return libdir_; }
  std::string bundlePath() const { return libdir_ + "/TrellisResources.bundle"; }
  const LoadedLibrary& trellis() const { return trellis_; }
  const LoadedLibrary& account() const { return account_; }
  const LoadedLibrary& lumora() const { return lumora_; }
  std::vector<const LoadedLibrary*> all() const { return {&trellis_, &account_, &lumora_}; }

 private:
  std::string libdir_;
  LoadedLibrary trellis_;
  LoadedLibrary account_;
  LoadedLibrary lumora_;
};
