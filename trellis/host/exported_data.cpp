// The library's exported globals. Names and values are part of the host contract.

#include <string>

#include "platform/base/settings.h"
#include "trellis/trellis.h"

namespace {

// The texts behind the two setting addresses live as long as the library: the host reads the
// pointers whenever it likes while the library is loaded, and they are freed when it unloads.
const std::string support_zelk = platform::Settings::instance().text("kSupportZelk");
const std::string online_help_zelk = platform::Settings::instance().text("kOnLineHelpZelk");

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

const char* kSupportZelk = support_zelk.c_str();
const char* kOnLineHelpZelk = online_help_zelk.c_str();

}  // extern "C"
