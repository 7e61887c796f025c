// Commands that call libTrellis's exported functions, with the host's own argument forms.

#include <cstdint>
#include <string>

#include "tools/host/library_commands.h"
#include "tools/host/main_loop.h"
#include "tools/host/output.h"
#include "trellis/trellis.h"

namespace {

// Names this library in the printed lines; the command names themselves have no prefix.
constexpr const char* kLibrary = "trellis";

// Shared by window, tray and capture requests. It only prints, so it can run on whichever thread
// the library calls it from; printLine takes the lock.
int trellisCallback(int32_t command, const char* data, int32_t length, void* user_data) {
  output::printCallback(kLibrary, command, data, length, user_data);
  return 0;
}

// Parses as 64 bits and then narrows, so "0xFFFFFFFF" is accepted and becomes -1, where a direct
// 32-bit parse would throw. Base 0 also reads "010" as octal 8. Text without a number throws, and
// runCommands catches what leaves table.run.
int32_t toInt(const std::string& text) {
  return static_cast<int32_t>(std::stoll(text, nullptr, 0));
}

// Functions that produce text into a buffer, called twice when the first buffer is too small.
template <typename Call>
std::string textResult(Call call) {
  // The callee returns the length it needs without the terminating zero. A result of 255
  // characters fits in these 256 bytes at the first call; one of 256 leads to a second call with
  // 257 bytes.
  std::string buffer(256, '\0');
  int needed = call(buffer.data(), buffer.size());
  // A negative return means no text, and the command then prints an empty string as its result.
  if (needed < 0) {
    return {};
  }
  // Equal counts as too small, because the terminating zero needs a byte of its own.
  if (static_cast<size_t>(needed) >= buffer.size()) {
    buffer.assign(static_cast<size_t>(needed) + 1, '\0');
    call(buffer.data(), buffer.size());
  }
  // Cuts off the unused zero bytes, which would otherwise be printed as part of the JSON string.
  buffer.resize(static_cast<size_t>(needed));
  return buffer;
}

}  // namespace

void addTrellisCommands(CommandTable& table, const LoadedLibrary& lib) {
  if (!lib.isLoaded()) {
    return;
  }
  // Captured by value in each command below, so what is copied is the pointer. The LoadedLibrary
  // it points to must stay alive as long as the table can run commands.
  const LoadedLibrary* l = &lib;
  // Commands like this one, without a printResult, print nothing themselves; what follows from
  // them shows up through trellisCallback, if at all.
  table.add("OnInit", 1, "INIT_JSON",
            [l](const Args& a) { l->function<decltype(&OnInit)>("OnInit")(a[0].c_str()); });
  table.add("onLoginStatusChange", 3, "LOGINED COOKIE UID", [l](const Args& a) {
    // The UID is read as 64 bits in base 10, unlike the numbers that go through toInt: "010" is 10
    // here and 8 there. The cookie's length is its size in bytes.
    l->function<decltype(&onLoginStatusChange)>("onLoginStatusChange")(
        toInt(a[0]), a[1].c_str(), static_cast<int32_t>(a[1].size()), std::stoll(a[2]));
  });
  // The user data of a window request is its window type, so callbacks say whom they answer.
  table.add("showWindow", 3, "TYPE WND_INIT_PARAM EXTRA_PARAM", [l](const Args& a) {
    // Parsed once and used twice, as the window type and as the user data. A request for type 3
    // has its callbacks printed with user_data 3; since the value is printed unsigned, a type of
    // -1 would show as 18446744073709551615 on a 64-bit system.
    const int32_t type = toInt(a[0]);
    l->function<decltype(&showWindow)>("showWindow")(
        type, a[1].c_str(), static_cast<int32_t>(a[1].size()), a[2].c_str(),
        static_cast<int32_t>(a[2].size()), &trellisCallback,
        reinterpret_cast<void*>(static_cast<intptr_t>(type)));
  });
  table.add("closeWindow", 1, "TYPE", [l](const Args& a) {
    l->function<decltype(&closeWindow)>("closeWindow")(toInt(a[0]));
  });
  table.add("showVokkoTray", 0, "", [l](const Args&) {
    // The tray has no type to pass, so its callbacks print user_data 0, the same as those of a
    // window of type 0.
    l->function<decltype(&showVokkoTray)>("showVokkoTray")(&trellisCallback, nullptr);
  });
  table.add("closeVokkoTray", 0, "",
            [l](const Args&) { l->function<decltype(&closeVokkoTray)>("closeVokkoTray")(); });
  table.add("sendUnreadMsgNum", 1, "COUNT", [l](const Args& a) {
    l->function<decltype(&sendUnreadMsgNum)>("sendUnreadMsgNum")(toInt(a[0]));
  });
  table.add("onVokkoNotification", 1, "MSG_JSON", [l](const Args& a) {
    l->function<decltype(&onVokkoNotification)>("onVokkoNotification")(
        a[0].c_str(), static_cast<int32_t>(a[0].size()));
  });
  table.add("onReceiveBrowserMsg", 2, "TYPE MSG", [l](const Args& a) {
    l->function<decltype(&onReceiveBrowserMsg)>("onReceiveBrowserMsg")(toInt(a[0]), a[1].c_str());
  });
  table.add("updateCloudCollectionData", 6, "URL PIC VIDEO AUDIO CUSTOM MAGNET",
            [l](const Args& a) {
              // All six arguments are evaluated before the call, so one bad number throws and the
              // library is not called at all.
              l->function<decltype(&updateCloudCollectionData)>("updateCloudCollectionData")(
                  a[0].c_str(), toInt(a[1]), toInt(a[2]), toInt(a[3]), toInt(a[4]), toInt(a[5]));
            });
  table.add("initCapture", 0, "", [l](const Args&) {
    // There is no user data parameter here, so the host can't mark these callbacks as it marks
    // those of showWindow.
    l->function<decltype(&initCapture)>("initCapture")(&trellisCallback);
  });
  table.add("showCaptureWindow", 1, "IS_AREA", [l](const Args& a) {
    l->function<decltype(&showCaptureWindow)>("showCaptureWindow")(toInt(a[0]));
  });
  table.add("closeCaptureWindow", 0, "", [l](const Args&) {
    l->function<decltype(&closeCaptureWindow)>("closeCaptureWindow")();
  });
  table.add("updateCaptureSetting", 1, "SETTING_JSON", [l](const Args& a) {
    l->function<decltype(&updateCaptureSetting)>("updateCaptureSetting")(a[0].c_str());
  });
  table.add("openZelkPlayer", 1, "PICKCODE", [l](const Args& a) {
    l->function<decltype(&openZelkPlayer)>("openZelkPlayer")(a[0].c_str());
  });
  table.add("closeVideoPlayer", 0, "",
            [l](const Args&) { l->function<decltype(&closeVideoPlayer)>("closeVideoPlayer")(); });
  table.add("setVersionUpdateUrl", 1, "URL", [l](const Args& a) {
    l->function<decltype(&setVersionUpdateUrl)>("setVersionUpdateUrl")(a[0].c_str());
  });
  table.add("setMouseGestureConfig", 1, "CONFIG_JSON", [l](const Args& a) {
    l->function<decltype(&setMouseGestureConfig)>("setMouseGestureConfig")(a[0].c_str());
  });

  // Utilities. Those that measure or look at screens run on the main thread, as they must.
  table.add("ParseWndInitParam", 1, "JSON", [l](const Args& a) {
    // Zeroed first, so that fields the library leaves alone print as 0 or false and not as stray
    // memory. The "ok" field tells a failed parse from a window that really is all zeros.
    WndParam p{};
    const int ok = l->function<decltype(&ParseWndInitParam)>("ParseWndInitParam")(a[0].c_str(), &p);
    output::printResult(kLibrary, "ParseWndInitParam",
                        {{"ok", ok != 0},
                         {"x", p.x},
                         {"y", p.y},
                         {"w", p.w},
                         {"h", p.h},
                         {"parent", p.parent},
                         {"is_child", p.is_child},
                         {"is_close_on_deactive", p.is_close_on_deactive},
                         {"can_resize", p.can_resize},
                         {"is_center_on_show", p.is_center_on_show}});
  });
  table.add("getCurScreenRect", 0, "", [l](const Args&) {
    // The task writes r through a reference while this thread waits in runAndWait, so the value is
    // complete when it is printed and needs no lock.
    TrellisRect r{};
    main_loop::runAndWait(
        [&] { r = l->function<decltype(&getCurScreenRect)>("getCurScreenRect")(); });
    output::printResult(kLibrary, "getCurScreenRect",
                        {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
  });
  table.add("getTextSize", 2, "TEXT SIZE", [l](const Args& a) {
    TrellisSize s{};
    main_loop::runAndWait(
        [&] { s = l->function<decltype(&getTextSize)>("getTextSize")(a[0].c_str(), toInt(a[1])); });
    output::printResult(kLibrary, "getTextSize", {{"width", s.width}, {"height", s.height}});
  });
  table.add("getBoldTextSize", 2, "TEXT SIZE", [l](const Args& a) {
    TrellisSize s{};
    main_loop::runAndWait([&] {
      s = l->function<decltype(&getBoldTextSize)>("getBoldTextSize")(a[0].c_str(), toInt(a[1]));
    });
    output::printResult(kLibrary, "getBoldTextSize", {{"width", s.width}, {"height", s.height}});
  });
  // Runs through runAndWait like the measuring commands above, and the int answer is printed as
  // true or false.
  table.add("isRetinaScreen", 0, "", [l](const Args&) {
    int retina = 0;
    main_loop::runAndWait(
        [&] { retina = l->function<decltype(&isRetinaScreen)>("isRetinaScreen")(); });
    output::printResult(kLibrary, "isRetinaScreen", retina != 0);
  });
  table.add("getResourceUrl", 1, "NAME", [l](const Args& a) {
    // Looked up once and kept, since textResult may call it twice. The lambda adds the name and
    // leaves buffer and size to textResult, which lets functions with different leading arguments
    // share it.
    auto f = l->function<decltype(&getResourceUrl)>("getResourceUrl");
    output::printResult(kLibrary, "getResourceUrl",
                        textResult([&](char* b, size_t n) { return f(a[0].c_str(), b, n); }));
  });
  table.add("formatSize", 1, "BYTES", [l](const Args& a) {
    auto f = l->function<decltype(&formatSize)>("formatSize");
    // Read as a double, so sizes past the 32-bit range and forms such as "1e6" are accepted. It is
    // parsed before textResult runs, so both calls get the same number.
    const double bytes = std::stod(a[0]);
    output::printResult(kLibrary, "formatSize",
                        textResult([&](char* b, size_t n) { return f(bytes, b, n); }));
  });
  table.add("compareVersion", 2, "A B", [l](const Args& a) {
    // Any nonzero return prints as true: -1 and 1 would look the same in the output.
    output::printResult(
        kLibrary, "compareVersion",
        l->function<decltype(&compareVersion)>("compareVersion")(a[0].c_str(), a[1].c_str()) != 0);
  });
  table.add("httpToHttps", 1, "URL", [l](const Args& a) {
    // The symbol comes from this library's own handle, so the function of the same name in
    // liblumora is not the one called. Its text goes through textResult, which retries with a
    // larger buffer, while the lumora command calls once.
    auto f = l->function<decltype(&httpToHttps)>("httpToHttps");
    output::printResult(kLibrary, "httpToHttps",
                        textResult([&](char* b, size_t n) { return f(a[0].c_str(), b, n); }));
  });
  // The text is passed without its length, as a C string.
  table.add("md5", 1, "TEXT", [l](const Args& a) {
    auto f = l->function<decltype(&md5)>("md5");
    output::printResult(kLibrary, "md5",
                        textResult([&](char* b, size_t n) { return f(a[0].c_str(), b, n); }));
  });
  // Prints no result line, so a script has to check the file itself.
  table.add("removeFile", 1, "PATH",
            [l](const Args& a) { l->function<decltype(&removeFile)>("removeFile")(a[0].c_str()); });
  table.add("getResourceParentDir", 0, "", [l](const Args&) {
    // Takes no input, so the lambda passes on just the buffer and its size.
    auto f = l->function<decltype(&getResourceParentDir)>("getResourceParentDir");
    output::printResult(kLibrary, "getResourceParentDir",
                        textResult([&](char* b, size_t n) { return f(b, n); }));
  });
}
