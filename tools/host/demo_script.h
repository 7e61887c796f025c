#pragma once

// The script `trellis-host --demo` runs: a tour of what the libraries can do. $BUNDLE stands for
// the resource bundle beside the libraries.
inline constexpr const char* kDemoScript = R"(# trellis-host demo
OnInit '{"resource_bundle_path":"$BUNDLE","browser_version":"125.0.6422.61"}'
onLoginStatusChange 1 'session=demo-cookie-value' 10086
sleep 100
getResourceUrl close_normal.png
getResourceParentDir
formatSize 1536
formatSize 1048575
compareVersion 125.0.6422.62 125.0.6422.61
httpToHttps http://www.zelk.example/setup.dmg
md5 hello
ParseWndInitParam '{"x":12.9,"y":"200","is_child":true,"can_resize":1}'
getTextSize '你好，世界' 14
getBoldTextSize '你好，世界' 14
getCurScreenRect
onReceiveBrowserMsg 4 125
showWindow 13 '{"x":100,"y":100}' '{}'
sleep 200
screenshot /tmp/trellis-demo.png
# Version windows: about, then "检查更新" opens the update window, which asks for the address of
# the version information ($SERVICE is the local service ./x demo starts) and downloads.
showWindow 16 '{}' '{"has_new_version":false}'
sleep 800
screenshot /tmp/trellis-demo-about.png
click 关于 检查更新
sleep 300
setVersionUpdateUrl $SERVICE/browser/version_info
sleep 1200
screenshot /tmp/trellis-demo-update.png
click 在线更新 立即更新
sleep 3000
screenshot /tmp/trellis-demo-update-progress.png
# Account service: the signed-in user's profile and team list from the local service (its
# "userkey" printed masked), then sign-out.
login_from_cookie 'session=demo-cookie-value'
get_user_info 0 0
sleep 1500
loginout
# The tray item with the unread count, the message box (tools/peers/msgbox) asking for the chat
# window (callback 41 "2"), and a video played by the video player (tools/peers/videoplayer),
# which logs to /tmp/videoplayer-peer.log what it receives.
showVokkoTray
sendUnreadMsgNum 12
sleep 1500
peer /tmp/msgbox-peer.commands 'send makeMsgBoxWindowFront'
openZelkPlayer demo-pickcode
sleep 1000
closeVideoPlayer
closeVokkoTray
sleep 300
peer /tmp/msgbox-peer.commands quit
)";
