/*
 * Holds one process-wide function pointer in an atomic and calls it anew for each lookup, so no
 * path is cached here.
 */
#include "trellis/base/resource_bundle.h"

#include <atomic>

namespace trellis {
namespace {

std::atomic<ResourceBundle::PathSource> path_source{nullptr};

}  // namespace

void ResourceBundle::setPathSource(PathSource source) {
  path_source.store(source);
}

std::string ResourceBundle::path() {
  const PathSource source = path_source.load();
  return source ? source() : std::string();
}

}  // namespace trellis
