#include "lumora/test_support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace lumora::test {

TestEnvironment& TestEnvironment::get() {
  static TestEnvironment* environment = new TestEnvironment();
  return *environment;
}

TestEnvironment::TestEnvironment() {
  QTemporaryDir folder(QDir::tempPath() + "/lumora-tests-XXXXXX");
  folder.setAutoRemove(false);
  folder_ = folder.path().toStdString();
  const std::string cert = folder_ + "/cert.pem";
  const std::string key = folder_ + "/key.pem";
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
      "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "lumora tests: openssl could not make a certificate\n");
  }
  server_ = std::make_unique<ImageServer>(cert, key);
  server_->start();
  const nlohmann::json settings = {{"kCloudApiHost", server_->url("")},
                                   {"kImagePageHost", "https://img.zelk.example"},
                                   {"kTlsCaFile", cert},
                                   {"kRequestTimeout", 10}};
  const std::string path = folder_ + "/settings.json";
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QByteArray::fromStdString(settings.dump()));
  }
  setenv("TRELLIS_SETTINGS", path.c_str(), 1);
}

}  // namespace lumora::test
