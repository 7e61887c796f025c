// trellis-service: the local stand-in of the maker's web service.
//
//   trellis-service [--port N] [--tls-dir DIR [--tls-port N]] [--exit-with-stdin] [group options]
//                   [fault options (see server_fault.h)]
//
// Listens on 127.0.0.1 only: plain HTTP on --port (a free port by default) and, with --tls-dir,
// HTTPS on --tls-port with a fresh self-signed certificate written to DIR/cert.pem. Prints one
// JSON line when ready ({"service":"ready","http_port":N,"https_port":M,"ca_file":PATH}), then
// one line per request and per fault. Ends on SIGTERM or SIGINT, or when standard input closes
// with --exit-with-stdin (so a test's service never outlives the test).

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/service/event_output.h"
#include "tools/service/route_groups.h"
#include "tools/service/server_fault.h"
#include "tools/service/service_options.h"
#include "tools/service/tls_identity.h"

namespace {

constexpr const char* kLoopback = "127.0.0.1";

int bindLoopback(httplib::Server& server, int64_t port) {
  if (port > 0) {
    return server.bind_to_port(kLoopback, static_cast<int>(port)) ? static_cast<int>(port) : -1;
  }
  return server.bind_to_any_port(kLoopback);
}

void logRequests(httplib::Server& server, bool tls) {
  server.set_pre_routing_handler([tls](const httplib::Request& request, httplib::Response&) {
    printEvent({{"request", request.path},
                {"method", request.method},
                {"range", request.get_header_value("Range")},
                {"tls", tls}});
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

[[noreturn]] void stop(const char* why) {
  printEvent({{"service", "stopped"}, {"reason", why}});
  // Stalled responses may hold worker threads for minutes: leave without waiting for them.
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  ServiceOptions options;
  std::string error;
  if (!options.parse(argc, argv, &error)) {
    std::fprintf(stderr, "trellis-service: %s\n", error.c_str());
    return 2;
  }

  // Signals are taken by one waiting thread, never by a handler in the middle of a request.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::vector<std::unique_ptr<httplib::Server>> servers;
  servers.push_back(std::make_unique<httplib::Server>());
  const int http_port = bindLoopback(*servers[0], options.number("port", 0));
  if (http_port <= 0) {
    std::fprintf(stderr, "trellis-service: cannot listen on %s\n", kLoopback);
    return 1;
  }
  const std::string http_base =
      "http://" + std::string(kLoopback) + ":" + std::to_string(http_port);
  std::string file_base = http_base;
  int https_port = 0;
  std::string ca_file;
  if (options.has("tls-dir")) {
    const auto identity = createSelfSignedIdentity(options.text("tls-dir"));
    if (!identity) {
      std::fprintf(stderr, "trellis-service: cannot create a certificate in %s\n",
                   options.text("tls-dir").c_str());
      return 1;
    }
    servers.push_back(std::make_unique<httplib::SSLServer>(identity->certificate_path.c_str(),
                                                           identity->key_path.c_str()));
    https_port = bindLoopback(*servers[1], options.number("tls-port", 0));
    if (!servers[1]->is_valid() || https_port <= 0) {
      std::fprintf(stderr, "trellis-service: cannot listen with TLS on %s\n", kLoopback);
      return 1;
    }
    ca_file = identity->certificate_path;
    file_base = "http://" + std::string(kLoopback) + ":" + std::to_string(https_port);
  }

  const ServiceContext context{options, http_base, file_base};
  bool fault_known = true;
  const std::shared_ptr<ServerFault> fault = ServerFault::fromOptions(context, &fault_known);
  if (!fault_known) {
    std::fprintf(stderr, "trellis-service: unknown fault %s\n", options.text("fault").c_str());
    return 2;
  }
  std::vector<std::thread> listeners;
  for (size_t i = 0; i < servers.size(); ++i) {
    httplib::Server& server = *servers[i];
    logRequests(server, i == 1);
    addVersionRoutes(server, context);
    addInstallerRoutes(server, context);
    addAccountRoutes(server, context);
    addAvatarRoutes(server, context);
    if (fault) {
      fault->install(server, i == 1);
    }
    listeners.emplace_back([&server] { server.listen_after_bind(); });
  }
  printEvent({{"service", "ready"},
              {"http_port", http_port},
              {"https_port", https_port},
              {"ca_file", ca_file}});

  if (options.has("exit-with-stdin")) {
    std::thread([] {
      std::string ignored;
      while (std::getline(std::cin, ignored)) {
      }
      stop("stdin closed");
    }).detach();
  }
  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  stop("signal");
}
