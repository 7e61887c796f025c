#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <string>

#include "tools/service/service_context.h"

// How a hostile or broken server answers, for every endpoint group alike: the route answers as
// usual, then its answer is replaced on the wire by the fault. Options:
//   --fault KIND            one of the kinds below
//   --fault-path REGEX      only requests whose path matches (every path by default)
//   --faults-for N          only the first N matching answers (a passing fault)
//   --stall-ms MS           how long a stall (or an endless body) holds the connection (ten
//                           minutes)
//   --fault-header-bytes N  length of the huge-header line (4 MiB)
//   --fault-header-lines N  number of lines of many-headers (50000)
// Kinds:
//   garbage          pseudo-random bytes instead of an answer
//   not-http         a status line of another protocol, then the answer
//   html-body        the answer's status with an HTML error page as its body
//   binary-body      the answer's status and type with pseudo-random bytes as its body
//   huge-header      the answer with one header line of --fault-header-bytes
//   many-headers     the answer with --fault-header-lines header lines
//   redirect-loop    302 to PATH?loop=1, which redirects back to PATH, and so on
//   redirect-to-http on the HTTPS listener, 302 to the same address over plain HTTP
//   cut-headers      the status line and half the headers, then the connection ends
//   cut-body         the whole head, half the announced body, then the connection ends
//   stall-headers    nothing at all until --stall-ms has passed
//   stall-body       the whole head and half the body, then nothing until --stall-ms
//   endless-body     the head without a length, then pseudo-random bytes as fast as the client
//                    takes them, until it leaves or --stall-ms has passed
// Every faulty answer prints {"fault": KIND, "path": PATH} and ends its connection.
class ServerFault {
 public:
  // The kinds above, defined where they are written.
  enum class Kind;

  // None when --fault is not given; false in `valid` for an unknown kind.
  static std::shared_ptr<ServerFault> fromOptions(const ServiceContext& context, bool* valid);

  // Applies the fault to the answers of `server`; `tls` tells which listener it is.
  void install(httplib::Server& server, bool tls);

 private:
  ServerFault(Kind kind, const ServiceContext& context);

  bool applies(const httplib::Request& request);
  void answer(const httplib::Request& request, const httplib::Response& response, bool tls);

  const Kind kind_;
  const std::string http_base_;
  const std::regex path_;
  const int64_t faulty_answers_;
  const std::chrono::milliseconds stall_time_;
  const size_t header_bytes_;
  const size_t header_lines_;
  std::atomic<int64_t> answered_{0};
};
