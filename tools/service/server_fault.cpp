#include "tools/service/server_fault.h"

#include <strings.h>

#include <array>
#include <optional>
#include <string_view>

#include "tools/service/event_output.h"
#include "tools/service/generated_file.h"
#include "tools/service/raw_connection.h"

enum class ServerFault::Kind {
  kGarbage,
  kNotHttp,
  kHtmlBody,
  kBinaryBody,
  kHugeHeader,
  kManyHeaders,
  kRedirectLoop,
  kRedirectToHttp,
  kCutHeaders,
  kCutBody,
  kStallHeaders,
  kStallBody,
  kEndlessBody,
};

namespace {

using Kind = ServerFault::Kind;

struct KindName {
  Kind kind;
  std::string_view name;
};

constexpr std::array kKindNames = {
    KindName{Kind::kGarbage, "garbage"},
    KindName{Kind::kNotHttp, "not-http"},
    KindName{Kind::kHtmlBody, "html-body"},
    KindName{Kind::kBinaryBody, "binary-body"},
    KindName{Kind::kHugeHeader, "huge-header"},
    KindName{Kind::kManyHeaders, "many-headers"},
    KindName{Kind::kRedirectLoop, "redirect-loop"},
    KindName{Kind::kRedirectToHttp, "redirect-to-http"},
    KindName{Kind::kCutHeaders, "cut-headers"},
    KindName{Kind::kCutBody, "cut-body"},
    KindName{Kind::kStallHeaders, "stall-headers"},
    KindName{Kind::kStallBody, "stall-body"},
    KindName{Kind::kEndlessBody, "endless-body"},
};

constexpr size_t kGarbageLength = 64 * 1024;
constexpr const char* kLoopQuery = "loop=1";

std::string_view nameOf(Kind kind) {
  for (const KindName& entry : kKindNames) {
    if (entry.kind == kind) {
      return entry.name;
    }
  }
  return "?";
}

std::string generatedBytes(size_t length) {
  std::string bytes(length, '\0');
  GeneratedFile::copy(0, bytes.data(), length);
  return bytes;
}

std::string htmlErrorPage() {
  return "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body><h1>Bad "
         "Gateway</h1><p>The upstream server is not answering.</p></body></html>";
}

// The route's answer body, whether it was given whole or through a content provider.
std::string bodyOf(const httplib::Response& response) {
  if (!response.content_provider_) {
    return response.body;
  }
  std::string body;
  httplib::DataSink sink;
  sink.write = [&body](const char* data, size_t length) {
    body.append(data, length);
    return true;
  };
  sink.is_writable = [] { return true; };
  sink.done = [] {};
  const size_t length = response.content_length_;
  while (body.size() < length) {
    const size_t before = body.size();
    if (!response.content_provider_(body.size(), length - body.size(), sink) ||
        body.size() == before) {
      break;
    }
  }
  return body;
}

bool isWrittenByFault(const std::string& name) {
  for (const char* own : {"Content-Length", "Connection", "Transfer-Encoding"}) {
    if (strcasecmp(name.c_str(), own) == 0) {
      return true;
    }
  }
  return false;
}

// Status line and header lines (without the blank line that ends the head). Without a length
// the body ends where the connection does.
std::string headOf(int status, const httplib::Headers& headers, std::optional<size_t> body_length) {
  const char* reason = status < 300 ? "OK" : status < 400 ? "Found" : "Error";
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  for (const auto& [name, value] : headers) {
    if (!isWrittenByFault(name)) {
      head += name + ": " + value + "\r\n";
    }
  }
  if (body_length) {
    head += "Content-Length: " + std::to_string(*body_length) + "\r\n";
  }
  return head + "Connection: close\r\n";
}

std::string redirectTo(const std::string& location) {
  return headOf(302, {{"Location", location}}, 0) + "\r\n";
}

}  // namespace

std::shared_ptr<ServerFault> ServerFault::fromOptions(const ServiceContext& context, bool* valid) {
  *valid = true;
  if (!context.options.has("fault")) {
    return nullptr;
  }
  const std::string name = context.options.text("fault");
  for (const KindName& entry : kKindNames) {
    if (entry.name == name) {
      return std::shared_ptr<ServerFault>(new ServerFault(entry.kind, context));
    }
  }
  *valid = false;
  return nullptr;
}

ServerFault::ServerFault(Kind kind, const ServiceContext& context)
    : kind_(kind),
      http_base_(context.http_base),
      path_(context.options.text("fault-path", ".*")),
      faulty_answers_(context.options.number("faults-for", -1)),
      stall_time_(context.options.number("stall-ms", 600000)),
      header_bytes_(static_cast<size_t>(context.options.number("fault-header-bytes", 4 << 20))),
      header_lines_(static_cast<size_t>(context.options.number("fault-header-lines", 50000))) {}

void ServerFault::install(httplib::Server& server, bool tls) {
  // The library runs this after the route and before it writes the answer.
  server.set_post_routing_handler(
      [this, tls](const httplib::Request& request, httplib::Response& response) {
        if (applies(request)) {
          answer(request, response, tls);
        }
      });
}

bool ServerFault::applies(const httplib::Request& request) {
  if (!std::regex_match(request.path, path_)) {
    return false;
  }
  if (kind_ == Kind::kRedirectToHttp && request.ssl == nullptr) {
    return false;  // plain HTTP is where it leads: answered as usual
  }
  return faulty_answers_ < 0 || answered_.fetch_add(1) < faulty_answers_;
}

void ServerFault::answer(const httplib::Request& request,
                         const httplib::Response& response,
                         bool tls) {
  RawConnection connection(request);
  if (!connection.valid()) {
    // Without its socket the fault cannot be put on the wire: the answer goes out as it is.
    printEvent({{"fault", nameOf(kind_)}, {"path", request.path}, {"error", "no connection"}});
    return;
  }
  printEvent({{"fault", nameOf(kind_)}, {"path", request.path}, {"tls", tls}});
  const std::string body = bodyOf(response);
  const std::string head = headOf(response.status, response.headers, body.size());
  switch (kind_) {
    case Kind::kGarbage:
      connection.write(generatedBytes(kGarbageLength));
      break;
    case Kind::kNotHttp:
      connection.write("SPDY/3 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\n\r\n" + body);
      break;
    case Kind::kHtmlBody: {
      httplib::Headers headers = response.headers;
      headers.erase("Content-Type");
      headers.emplace("Content-Type", "text/html; charset=utf-8");
      const std::string page = htmlErrorPage();
      connection.write(headOf(response.status, headers, page.size()) + "\r\n" + page);
      break;
    }
    case Kind::kBinaryBody: {
      const std::string bytes = generatedBytes(kGarbageLength);
      connection.write(headOf(response.status, response.headers, bytes.size()) + "\r\n" + bytes);
      break;
    }
    case Kind::kHugeHeader:
      connection.write(head + "X-Padding: " + std::string(header_bytes_, 'a') + "\r\n\r\n" + body);
      break;
    case Kind::kManyHeaders: {
      std::string lines;
      for (size_t i = 0; i < header_lines_; ++i) {
        lines += "X-Padding-" + std::to_string(i) + ": a\r\n";
      }
      connection.write(head + lines + "\r\n" + body);
      break;
    }
    case Kind::kRedirectLoop: {
      const bool looped = request.target.find(kLoopQuery) != std::string::npos;
      connection.write(redirectTo(looped ? request.path : request.path + "?" + kLoopQuery));
      break;
    }
    case Kind::kRedirectToHttp:
      connection.write(redirectTo(http_base_ + request.target));
      break;
    case Kind::kCutHeaders:
      connection.write(head.substr(0, head.size() / 2));
      break;
    case Kind::kCutBody:
      connection.write(head + "\r\n" + body.substr(0, body.size() / 2));
      break;
    case Kind::kStallHeaders:
      connection.hold(stall_time_);
      break;
    case Kind::kStallBody:
      connection.write(head + "\r\n" + body.substr(0, body.size() / 2));
      connection.hold(stall_time_);
      break;
    case Kind::kEndlessBody: {
      const auto until = std::chrono::steady_clock::now() + stall_time_;
      const std::string piece = generatedBytes(kGarbageLength);
      bool open =
          connection.write(headOf(response.status, response.headers, std::nullopt) + "\r\n");
      while (open && std::chrono::steady_clock::now() < until) {
        open = connection.write(piece);
      }
      break;
    }
  }
  connection.close();
}
