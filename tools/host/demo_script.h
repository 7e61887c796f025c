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
showWindow 13 '{"x":100,"y":100}' '{"type":1,"msg":"已成功添加到云下载"}'
sleep 200
screenshot /tmp/trellis-demo.png
sleep 1500
# Browser dialogs: the bookmark import lays out the sources the host lists, and the dialog for
# a known download answers Return with the final path.
showWindow 7 '{}' '{}'
onReceiveBrowserMsg 0 'local chrome firefox'
sleep 300
screenshot /tmp/trellis-demo-bookmarks.png
click 导入书签 Chrome
showWindow 6 '{}' '{"path":"/tmp/报告:2024.pdf","name_editable":true}'
sleep 300
screenshot /tmp/trellis-demo-new-download.png
key 新建下载任务 Return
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
# Chat notifications: the settings first (they turn the chime on), then an event of every kind.
# Each of the three popup slots in the top-right corner shows its latest record: a chat message
# with the sender's picture, a task, a group notice. A read notice for another conversation
# leaves the chat popup up; one chime sounds for the whole burst.
onReceiveBrowserMsg 6 '{"is_audio":1,"is_other_remind":1}'
onReceiveBrowserMsg 1 '{"type":801008,"data":{"unread":1,"gid":"5","source_user_id":2,"subject":"周会","content":"改到周四","cal_id":9,"start_time":1700000000,"floor":0}}'
onReceiveBrowserMsg 1 '{"type":801011,"data":{"gid":5,"subject":"新闻","content":"新版发布","at_count":1,"news_id":"31"}}'
onReceiveBrowserMsg 1 '{"type":801003,"data":{"unreads":2,"gp_name":"研发部","subject":"今晚系统维护"}}'
onReceiveBrowserMsg 1 '{"type":801001,"data":{"user_name":"韩梅","gid":5,"subject":"季度报告","floor_id":3,"content":"已提交，请审阅","pid":8,"report_id":77,"unreads":5}}'
onReceiveBrowserMsg 1 '{"type":24,"data":{"body_message":"新帖","user_name":"李雷","tid":"56","_qid":"7","unread":1}}'
onReceiveBrowserMsg 1 '{"type":101002,"data":{"gp_name":"招聘","_qid":7,"unread":1}}'
onReceiveBrowserMsg 1 '{"type":23,"data":{"body_message":"明天下午三点全员大会","gp_name":"全员群","unread":150}}'
onVokkoNotification '{"unreadCount":42,"key":"g_12","title":"李雷","content":"晚上一起吃饭吗？","gid":12,"icon":"$SERVICE/avatar/10086_m.jpg?t=1"}'
onReceiveBrowserMsg 5 '{"key":"g_99","mid":"1"}'
sleep 2600
screenshot /tmp/trellis-demo-chat.png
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
