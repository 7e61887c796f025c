#include "tools/hostkit/loaded_library.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(std::string name, const std::string& path) : name_(std::move(name)) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* message = dlerror();
    error_ = message ? message : "dlopen failed";
  }
}

LoadedLibrary::~LoadedLibrary() {
  // Never closed: the libraries keep threads and windows until the process ends.
}

void* LoadedLibrary::symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}
