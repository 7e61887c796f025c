#pragma once

#include <httplib.h>

#include <chrono>
#include <string_view>

// The connection a request came on, taken over from the HTTP library so that a fault can write
// what no well-behaved server would: bytes that are no HTTP, a head cut short. Writes go through
// TLS when the request came over it. Once closed, whatever the library still writes is lost.
class RawConnection {
 public:
  explicit RawConnection(const httplib::Request& request);

  // False when the request's connection cannot be found.
  bool valid() const { return fd_ >= 0; }
  bool write(std::string_view bytes);
  // Sends nothing more until `duration` has passed or the client has gone.
  void hold(std::chrono::milliseconds duration) const;
  // Ends the connection in both directions.
  void close();

 private:
  int fd_ = -1;
  SSL* ssl_ = nullptr;
};
