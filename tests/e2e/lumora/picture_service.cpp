// The end-to-end host's picture service: HTTPS on a free loopback port with a fresh certificate
// in DIR, serving generated pictures at /images/WxH.EXT (jpg, png, gif, webp). Prints
// "port N ca PATH" when ready and ends when standard input closes.
//
//   lumora_picture_service DIR

#include <httplib.h>

#include <QSize>

#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/test_images.h"
#include "tools/service/tls_identity.h"

namespace {

QByteArray picture(int width, int height, const std::string& extension) {
  const QSize size(width, height);
  if (extension == "png")
    return test_support::makePng(size);
  if (extension == "gif")
    return test_support::makeGif(size, 3);
  if (extension == "webp")
    return test_support::makeWebp(size);
  return test_support::makeJpeg(size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumora_picture_service DIR\n");
    return 2;
  }
  const auto identity = createSelfSignedIdentity(argv[1]);
  if (!identity) {
    std::fprintf(stderr, "lumora_picture_service: no certificate in %s\n", argv[1]);
    return 1;
  }
  httplib::SSLServer server(identity->certificate_path.c_str(), identity->key_path.c_str());
  std::mutex mutex;
  std::map<std::string, QByteArray> made;
  server.Get(R"(/images/(\d+)x(\d+)\.(jpg|png|gif|webp))", [&](const httplib::Request& request,
                                                               httplib::Response& response) {
    const std::string key = request.matches[0];
    std::lock_guard lock(mutex);
    auto found = made.find(key);
    if (found == made.end()) {
      found = made.emplace(key, picture(std::stoi(request.matches[1]),
                                        std::stoi(request.matches[2]), request.matches[3]))
                  .first;
    }
    response.set_content(found->second.toStdString(), "image/" + std::string(request.matches[3]));
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    return 1;
  }
  std::thread listener([&] { server.listen_after_bind(); });
  std::printf("port %d ca %s\n", port, identity->certificate_path.c_str());
  std::fflush(stdout);
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  server.stop();
  listener.join();
  return 0;
}
