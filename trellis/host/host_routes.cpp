#include "trellis/host/host_routes.h"

namespace trellis {
namespace {

HostRoutes buildRoutes() {
  HostRoutes routes;
  // Window types 10, 11, 14 and 15 are reserved and never get a line.
  return routes;
}

}  // namespace

const HostRoutes& hostRoutes() {
  static const HostRoutes routes = buildRoutes();
  return routes;
}

}  // namespace trellis
