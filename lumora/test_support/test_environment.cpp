/*
 * Builds, once per process, the folder, certificate, HTTPS picture server and settings file that
 * the viewer tests share. The order is fixed: the server needs the certificate, and the settings
 * need the address of the running server.
 */
#include "lumora/test_support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "tools/service/tls_identity.h"

namespace lumora::test {

TestEnvironment& TestEnvironment::get() {
  // Created on the first call and never deleted, so it stays usable while other statics are
  // destroyed.
  static TestEnvironment* environment = new TestEnvironment();
  return *environment;
}

TestEnvironment::TestEnvironment() {
  QTemporaryDir folder(QDir::tempPath() + "/lumora-tests-XXXXXX");
  // Otherwise the folder would vanish when this constructor returns.
  folder.setAutoRemove(false);
  folder_ = folder.path().toStdString();
  // The environment lives as long as the process; its certificate folder goes with it.
  static std::string removed_at_exit;
  removed_at_exit = folder_;
  // The string was constructed before this registration, so it is destroyed only after the handler
  // has run.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removed_at_exit, ignored);
  });
  const auto identity = createSelfSignedIdentity(folder_);
  if (!identity) {
    std::fprintf(stderr, "lumora tests: no certificate could be made in %s\n", folder_.c_str());
    std::abort();
  }
  const std::string& cert = identity->certificate_path;
  server_ = std::make_unique<ImageServer>(cert, identity->key_path);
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
