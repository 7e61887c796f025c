// Installer addresses: whatever the address, the saved name stays one plain name in the folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/url.h"
#include "trellis/base/text_utilities.h"
#include "trellis/update/installer_file.h"

// Runs the address parser and the percent decoder for crashes alone, then aborts if the name drawn
// from the address is not a plain one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::net::parseUrl(text);
  platform::net::percentDecode(text);
  const std::string secure = trellis::httpToHttps(text);
  // The rewritten address is tried beside the raw one, since the rewrite may change the text the
  // name is taken from.
  for (const std::string& url : {text, secure}) {
    if (const auto name = trellis::InstallerFile::fileNameFor(url)) {
      if (name->empty() || *name == "." || *name == ".." || name->find('/') != std::string::npos ||
          name->find('\0') != std::string::npos) {
        std::abort();
      }
    }
  }
  return 0;
}
