#pragma once

#include <string>

#include "tools/service/service_options.h"

// What every endpoint group may read while it registers its routes.
struct ServiceContext {
  const ServiceOptions& options;
  // "http://127.0.0.1:PORT" of the plain listener.
  std::string http_base;
  // Base of links to files: the TLS listener when there is one, written with "http://" as the
  // maker's service does (clients upgrade the scheme themselves).
  std::string file_base;
};
