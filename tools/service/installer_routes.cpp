// Installer images: GET /download/NAME serves a generated file of "--installer-size" bytes
// (1 MiB by default) under any name, with single byte ranges. Faults for every response:
//   --throttle BPS, --drop-after N, --stall-after N [--stall-ms MS]   (see PacedSender)
//   --faults-for N            only the first N responses are dropped or stalled (a passing
//                             fault: a retry then succeeds)
//   --installer-status CODE   answer an error page with that status instead of the file
//   --no-length               send the body chunked, without a length (ranges are then ignored)

#include <atomic>
#include <memory>
#include <string>

#include "tools/service/paced_sender.h"
#include "tools/service/route_groups.h"

namespace {

constexpr int64_t kDefaultInstallerSize = 1024 * 1024;

std::string errorPage(int status) {
  const std::string code = std::to_string(status);
  return "<html><head><title>" + code + "</title></head><body><h1>Error " + code +
         "</h1><p>The file cannot be served.</p></body></html>";
}

// cpp-httplib 0.11 serves a range whose end lies past the last byte as asked, inventing bytes
// beyond the file; HTTP says such an end means the last byte. Clamps the parsed ranges before
// the library serves them. False when no range can be satisfied.
bool clampRanges(const httplib::Request& request, size_t size) {
  // The library hands routes a const view of its own, non-const request object.
  auto& ranges = const_cast<httplib::Request&>(request).ranges;
  const auto last = static_cast<ssize_t>(size) - 1;
  for (auto& [first, end] : ranges) {
    if (first >= static_cast<ssize_t>(size)) {
      return false;
    }
    if (first >= 0 && end > last) {
      end = last;
    }
  }
  return true;
}

}  // namespace

void addInstallerRoutes(httplib::Server& server, const ServiceContext& context) {
  const ServiceOptions& options = context.options;
  const auto size = static_cast<size_t>(options.number("installer-size", kDefaultInstallerSize));
  const int error_status = static_cast<int>(options.number("installer-status", 0));
  const bool without_length = options.has("no-length");
  const int64_t faulty_responses = options.number("faults-for", -1);
  auto responses = std::make_shared<std::atomic<int64_t>>(0);

  server.Get(R"(/download/([^/]+))", [&options, size, error_status, without_length,
                                      faulty_responses, responses](const httplib::Request& request,
                                                                   httplib::Response& response) {
    if (error_status >= 400) {
      response.status = error_status;
      response.set_content(errorPage(error_status), "text/html");
      return;
    }
    if (!clampRanges(request, size)) {
      response.status = 416;
      response.set_header("Content-Range", "bytes */" + std::to_string(size));
      const_cast<httplib::Request&>(request).ranges.clear();
      return;
    }
    const bool with_faults = faulty_responses < 0 || responses->fetch_add(1) < faulty_responses;
    auto sender = std::make_shared<PacedSender>(options, with_faults);
    if (without_length) {
      response.set_chunked_content_provider("application/octet-stream",
                                            [sender, size](size_t offset, httplib::DataSink& sink) {
                                              if (offset >= size) {
                                                sink.done();
                                                return true;
                                              }
                                              return sender->send(offset, size - offset, sink);
                                            });
      return;
    }
    response.set_content_provider(size, "application/octet-stream",
                                  [sender](size_t offset, size_t length, httplib::DataSink& sink) {
                                    return sender->send(offset, length, sink);
                                  });
  });
}
