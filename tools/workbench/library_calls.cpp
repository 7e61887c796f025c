/*
 * Turns requests of the workbench into a log line and a closure for the host thread, where the
 * library function is looked up by name and called. Requests don't wait for the library; what it
 * answers comes back through callbacks that write to the event log. Closures own copies of their
 * strings, since the caller's may be gone by then, and run in the order they were posted. They
 * also use the set of loaded libraries by reference, so that set must outlive this object.
 */
#include "tools/workbench/library_calls.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "account_agent/account_agent.h"
#include "platform/base/secret_mask.h"
#include "tools/workbench/event_log.h"
#include "trellis/trellis.h"

namespace workbench {
namespace {

QString text(const char* data, int32_t length) {
  // The length bounds the read, so the data needs no terminating zero; null data or a length of
  // zero or less gives an empty string.
  return data && length > 0 ? QString::fromUtf8(data, length) : QString();
}

// Copies the data into the log text before returning, so nothing here holds on to the library's
// buffer. It may run on whichever thread the library calls from, because add queues the line for
// the UI thread.
int trellisCallback(int32_t command, const char* data, int32_t length, void* user_data) {
  EventLog::instance().add("callback", QStringLiteral("trellis command=%1 data=%2 user_data=%3")
                                           .arg(command)
                                           .arg(text(data, length))
                                           .arg(reinterpret_cast<intptr_t>(user_data)));
  return 0;
}

// The profile's "userkey" and the cookie are secrets: the log shows them masked.
QString masked(const char* data, int32_t length) {
  return data && length > 0
             ? QString::fromStdString(platform::maskSecrets(std::string_view(data, length)))
             : QString();
}

void accountCallback(int32_t update,
                     int32_t reserved,
                     const char* user_info,
                     int32_t user_info_length,
                     const char* group_info,
                     int32_t group_info_length) {
  // Both texts go through masked rather than text, because this callback receives the profile that
  // signIn asks for.
  EventLog::instance().add(
      "callback", QStringLiteral("account_agent update=%1 reserved=%2 user_info=%3 group_info=%4")
                      .arg(update)
                      .arg(reserved)
                      .arg(masked(user_info, user_info_length))
                      .arg(masked(group_info, group_info_length)));
}

// A request as one line of the log, however its JSON is laid out.
QString oneLine(const std::string& value) {
  // simplified() trims the ends and turns each run of whitespace into one space, so "{\n  "x":
  // 1\n}" is logged as "{ "x": 1 }". Spaces inside JSON strings shrink too: the log line is not an
  // exact copy of the request.
  return QString::fromStdString(value).simplified();
}

}  // namespace

// The log line is queued before the work is posted, so it shows what was asked for, not that the
// library has done it. host_thread_ is the last member and so is destroyed first: closures still
// waiting run while libraries_ can be used.
void LibraryCalls::call(const QString& description, std::function<void()> work) {
  EventLog::instance().add("call", description);
  host_thread_.post(std::move(work));
}

void LibraryCalls::init(const std::string& browser_version) {
  const std::string json = nlohmann::json{
      {"resource_bundle_path", libraries_.bundlePath()},
      {"browser_version",
       browser_version}}.dump();
  // Comes before OnInit is posted, so whatever it posts runs ahead of OnInit.
  initViewer();
  call("OnInit " + oneLine(json),
       [this, json] { trellis<decltype(&OnInit)>("OnInit")(json.c_str()); });
}

// The type is cast into the user data pointer by value, so nothing is allocated that would have to
// outlive the window. When the library hands it back for type 3, trellisCallback logs user_data=3.
void LibraryCalls::showWindow(int32_t type,
                              const std::string& wnd_init_param,
                              const std::string& extra_param) {
  // Both texts go into one arg call, so a "%3" inside the first is not replaced by the second.
  call(QStringLiteral("showWindow %1 %2 %3")
           .arg(type)
           .arg(oneLine(wnd_init_param), oneLine(extra_param)),
       [this, type, wnd_init_param, extra_param] {
         // The leading :: picks the library's function, as the plain name would find this member.
         // decltype takes only its type; the function itself is found by name at run time.
         trellis<decltype(&::showWindow)>("showWindow")(
             type, wnd_init_param.c_str(), static_cast<int32_t>(wnd_init_param.size()),
             extra_param.c_str(), static_cast<int32_t>(extra_param.size()), &trellisCallback,
             reinterpret_cast<void*>(static_cast<intptr_t>(type)));
       });
}

void LibraryCalls::closeWindow(int32_t type) {
  call(QStringLiteral("closeWindow %1").arg(type),
       [this, type] { trellis<decltype(&::closeWindow)>("closeWindow")(type); });
}

void LibraryCalls::receiveBrowserMsg(int32_t type, const std::string& message) {
  call(QStringLiteral("onReceiveBrowserMsg %1 %2").arg(type).arg(oneLine(message)),
       [this, type, message] {
         // No length goes along, so the message ends for the library at its first zero byte.
         trellis<decltype(&onReceiveBrowserMsg)>("onReceiveBrowserMsg")(type, message.c_str());
       });
}

void LibraryCalls::vokkoNotification(const std::string& message) {
  call("onVokkoNotification " + oneLine(message), [this, message] {
    trellis<decltype(&onVokkoNotification)>("onVokkoNotification")(
        message.c_str(), static_cast<int32_t>(message.size()));
  });
}

void LibraryCalls::showTray() {
  // The null user data would show up in trellisCallback's line as user_data=0.
  call("showVokkoTray",
       [this] { trellis<decltype(&showVokkoTray)>("showVokkoTray")(&trellisCallback, nullptr); });
}

void LibraryCalls::closeTray() {
  call("closeVokkoTray", [this] { trellis<decltype(&closeVokkoTray)>("closeVokkoTray")(); });
}

// The count is not clamped: zero or a negative number goes to the library as given.
void LibraryCalls::sendUnreadCount(int32_t count) {
  call(QStringLiteral("sendUnreadMsgNum %1").arg(count),
       [this, count] { trellis<decltype(&sendUnreadMsgNum)>("sendUnreadMsgNum")(count); });
}

void LibraryCalls::signIn(const std::string& cookie, int64_t uid) {
  // Comes first, so the cookie is registered before anything is logged or handed to a library.
  platform::registerSecret(cookie);
  // The cookie is a secret: the log names the user only.
  call(QStringLiteral("onLoginStatusChange 1 <cookie> %1; login_from_cookie; get_user_info 0 1")
           .arg(uid),
       [this, cookie, uid] {
         // One closure makes all the calls, so no other posted call can run between them.
         trellis<decltype(&onLoginStatusChange)>("onLoginStatusChange")(
             1, cookie.c_str(), static_cast<int32_t>(cookie.size()), uid);
         // The account agent is optional: without it only libTrellis hears of the sign-in. With
         // it, the cookie must be handed over before the profile is requested.
         if (libraries_.account().isLoaded()) {
           account<decltype(&login_from_cookie)>("login_from_cookie")(cookie.c_str());
           account<decltype(&get_user_info)>("get_user_info")(0, 1, &accountCallback);
         }
       });
}

void LibraryCalls::signOut() {
  call("onLoginStatusChange 0; loginout", [this] {
    // Status 0 goes with an empty cookie, length 0 and uid 0, where signIn sends 1 with the real
    // values.
    trellis<decltype(&onLoginStatusChange)>("onLoginStatusChange")(0, "", 0, 0);
    if (libraries_.account().isLoaded()) {
      account<decltype(&loginout)>("loginout")();
    }
  });
}

// The text is not parsed here: the library gets it unchanged, while the log gets the one-line
// form.
void LibraryCalls::setGestureConfig(const std::string& config) {
  call("setMouseGestureConfig " + oneLine(config), [this, config] {
    trellis<decltype(&setMouseGestureConfig)>("setMouseGestureConfig")(config.c_str());
  });
}

void LibraryCalls::setVersionUpdateUrl(const std::string& url) {
  call("setVersionUpdateUrl " + oneLine(url), [this, url] {
    trellis<decltype(&::setVersionUpdateUrl)>("setVersionUpdateUrl")(url.c_str());
  });
}

void LibraryCalls::updateCloudCollectionData(const std::string& url,
                                             const std::array<int32_t, 5>& counts) {
  call(QStringLiteral("updateCloudCollectionData %1 %2 %3 %4 %5 %6")
           .arg(oneLine(url))
           .arg(counts[0])
           .arg(counts[1])
           .arg(counts[2])
           .arg(counts[3])
           .arg(counts[4]),
       [this, url, counts] {
         // The counts are spread in index order, the same order in which the log line shows them.
         trellis<decltype(&::updateCloudCollectionData)>("updateCloudCollectionData")(
             url.c_str(), counts[0], counts[1], counts[2], counts[3], counts[4]);
       });
}

void LibraryCalls::initCapture() {
  call("initCapture",
       [this] { trellis<decltype(&::initCapture)>("initCapture")(&trellisCallback); });
}

// The flag reaches the library as 1 or 0, and the log shows the same number.
void LibraryCalls::showCaptureWindow(bool area) {
  call(QStringLiteral("showCaptureWindow %1").arg(area ? 1 : 0), [this, area] {
    trellis<decltype(&::showCaptureWindow)>("showCaptureWindow")(area ? 1 : 0);
  });
}

void LibraryCalls::closeCaptureWindow() {
  call("closeCaptureWindow",
       [this] { trellis<decltype(&::closeCaptureWindow)>("closeCaptureWindow")(); });
}

void LibraryCalls::updateCaptureSetting(const std::string& settings) {
  call("updateCaptureSetting " + oneLine(settings), [this, settings] {
    trellis<decltype(&::updateCaptureSetting)>("updateCaptureSetting")(settings.c_str());
  });
}

void LibraryCalls::openPlayer(const std::string& pickcode) {
  call("openZelkPlayer " + oneLine(pickcode), [this, pickcode] {
    trellis<decltype(&openZelkPlayer)>("openZelkPlayer")(pickcode.c_str());
  });
}

// Queued behind any openPlayer posted earlier, so the library gets the two in that order.
void LibraryCalls::closePlayer() {
  call("closeVideoPlayer", [this] { trellis<decltype(&closeVideoPlayer)>("closeVideoPlayer")(); });
}

}  // namespace workbench
