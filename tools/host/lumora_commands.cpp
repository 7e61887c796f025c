// Commands that call liblumora's exported functions. Its names overlap libTrellis's
// (showWindow, closeWindow, httpToHttps), so every command carries the library's prefix.

#include <cstdint>
#include <string>

#include "lumora/lumora.h"
#include "tools/host/library_commands.h"
#include "tools/host/output.h"

namespace {

// Goes out as the library field of the lines printed here, so output from the two showWindow
// commands can be told apart.
constexpr const char* kLibrary = "lumora";

// This callback type carries no user data, so null is passed on and the printed line shows
// user_data as 0.
void viewerCallback(int command, const char* data, size_t length) {
  output::printCallback(kLibrary, command, data, static_cast<int32_t>(length), nullptr);
}

// Makes a single call with 16 bytes to spare: a 20-character input gets a 36-byte buffer, and at
// most 35 characters of the result are kept. A zero or negative return gives an empty string.
std::string copiedText(int (*call)(const char*, char*, size_t), const std::string& input) {
  std::string buffer(input.size() + 16, '\0');
  const int needed = call(input.c_str(), buffer.data(), buffer.size());
  buffer.resize(needed > 0 ? std::min(static_cast<size_t>(needed), buffer.size() - 1) : 0);
  return buffer;
}

}  // namespace

void addLumoraCommands(CommandTable& table, const LoadedLibrary& lib) {
  if (!lib.isLoaded()) {
    return;
  }
  // The commands keep this pointer and not a copy, so the library must outlive the table; main
  // declares the libraries before the table for that reason.
  const LoadedLibrary* l = &lib;
  table.add("lumora.setResourceBundlePath", 1, "PATH", [l](const Args& a) {
    l->function<decltype(&setResourceBundlePath)>("setResourceBundlePath")(a[0].c_str());
  });
  table.add("lumora.showWindow", 2, "IMAGES_JSON COOKIE", [l](const Args& a) {
    l->function<decltype(&showWindow)>("showWindow")(
        a[0].c_str(), static_cast<int32_t>(a[0].size()), a[1].c_str(),
        static_cast<int32_t>(a[1].size()), &viewerCallback);
  });
  table.add("lumora.closeWindow", 0, "",
            [l](const Args&) { l->function<decltype(&closeWindow)>("closeWindow")(); });
  table.add("lumora.MsgBubbleSendImageCallBack", 1, "RESULT", [l](const Args& a) {
    // Base 0 reads the prefix: "0x10" is 16 and "010" is 8.
    l->function<decltype(&MsgBubbleSendImageCallBack)>("MsgBubbleSendImageCallBack")(
        static_cast<int>(std::stol(a[0], nullptr, 0)));
  });
  table.add("lumora.httpToHttps", 1, "URL", [l](const Args& a) {
    const std::string result = copiedText(l->function<decltype(&httpToHttps)>("httpToHttps"), a[0]);
    output::printResult(kLibrary, "httpToHttps", result);
  });
  table.add("lumora.getBundle", 0, "", [l](const Args&) {
    char buffer[4096];
    l->function<decltype(&getBundle)>("getBundle")(buffer, sizeof buffer);
    output::printResult(kLibrary, "getBundle", std::string(buffer));
  });
  table.add("lumora.isAtLeastOS10_10", 0, "", [l](const Args&) {
    // Comparing with 0 makes the JSON result true or false instead of a number.
    output::printResult(kLibrary, "isAtLeastOS10_10",
                        l->function<decltype(&isAtLeastOS10_10)>("isAtLeastOS10_10")() != 0);
  });
}
