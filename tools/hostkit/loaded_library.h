/*
 * Keeps a dlopen handle, or the error text if opening failed, and turns symbol names into typed
 * function pointers.
 */
#pragma once

#include <string>

// One deliverable opened with dlopen; symbols are looked up by name.
class LoadedLibrary {
 public:
  LoadedLibrary(std::string name, const std::string& path);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool isLoaded() const { return handle_ != nullptr; }
  const std::string& name() const { return name_; }
  const std::string& error() const { return error_; }

  void* symbol(const char* name) const;
  template <typename Function>
  Function function(const char* name) const {
    // Nothing checks the type against the symbol, so callers take it by decltype from the
    // library's header.
    return reinterpret_cast<Function>(symbol(name));
  }

 private:
  std::string name_;
  std::string error_;
  void* handle_ = nullptr;
};
