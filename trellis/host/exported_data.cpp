// The library's exported globals. Names and values are part of the host contract.

#include <string>

#include "platform/base/settings.h"
#include "trellis/trellis.h"

namespace {

const char* settingText(const char* key) {
  // Kept for the life of the process: the host reads the pointer whenever it likes.
  auto* value = new std::string(platform::Settings::instance().text(key));
  return value->c_str();
}

}  // namespace

extern "C" {

const char kDistributedObjectServerNameKey[] = "VaziVuveroz.Chanel";
const char kDistributedObjectClientNameKey[] = "Clipster.zelk.Chanel";
const char kDockClientCaptureAppNameKey[] = "Clipster";
const char kDockClientCaptureIdentifierKey[] = "pelto.zelk.com.Clipster";
void* captureServerConnection = nullptr;

const char kDistributedObjectServerForDockVideoPlayerNameKey[] =
    "VaziVuveroz.VideoPlayer.Dock.Chanel";
const char kDistributedObjectDockClientVideoPlayerNameKey[] = "DockClient.VideoPlayer.Chanel";
const char kDockClientVideoPlayerAppNameKey[] = "VideoPlayer";
const char kDockClientVideoPlayerIdentifierKey[] = "com.zelk.client.VideoPlayer2";
const char kPlayVideoInfoKey[] = "PlayVideo.Info.Key";
const int32_t messageIDVideoPlayer = 0x6111;
void* remoteVideoPlayerClientPort = nullptr;

const char kDistributedObjectServerForDockMsgBoxNameKey[] = "VaziVuveroz.MsgBox.Dock.Chanel";
const char kDistributedObjectDockClientMsgBoxNameKey[] = "DockClient.MsgBox.Chanel";
const char kDockClientMsgBoxAppNameKey[] = "MsgBox";
const char kDockClientMsgBoxIdentifierKey[] = "com.zelk.client.MsgBox";
const char kMsgBoxUnreadMsgsNameKey[] = "ZelkPlus.UnreadMsgs.Name.Key";
const char kMsgBoxActiveKey[] = "ZelkPlus.MsgBox.Active.Key";
const int32_t messageID = 0x1111;
void* remoteMsgClientPort = nullptr;

const int32_t x_sperator_line = 64;
const double kMaxTextLenght = 300.0;
const double kSpace = 16.0;
const double ttspace = 4.0;

const char* kSupportZelk = settingText("kSupportZelk");
const char* kOnLineHelpZelk = settingText("kOnLineHelpZelk");

}  // extern "C"
