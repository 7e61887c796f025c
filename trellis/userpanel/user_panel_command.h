#pragma once

#include <cstdint>

namespace trellis {

// The commands the user panel sends the host, one per entry; the data is always empty.
enum UserPanelCommand : int32_t {
  kPanelBookmarks = 1,  // "书签", or "管理书签" in the bookmark menu
  kPanelAddBookmark = 2,
  kPanelImportBookmarks = 3,
  kPanelBookmarkTimeMachine = 4,
  kPanelBookmarkBarAlwaysShown = 5,
  kPanelBookmarkBarAlwaysHidden = 6,
  kPanelHistory = 8,
  kPanelClearTraces = 9,
  kPanelPrivateWindow = 10,
  kPanelPrint = 11,
  kPanelExtensions = 12,
  kPanelAppearance = 13,
  kPanelSettings = 14,
  kPanelSavePageAsImage = 15,
  kPanelSavePageAsFile = 16,
  kPanelSavePageAsPdf = 17,
  kPanelZoomOut = 18,
  kPanelZoomIn = 19,
  kPanelFullScreen = 23,
  kPanelFind = 24,
  kPanelViewSource = 25,
  kPanelTaskManager = 26,
  kPanelDeveloperTools = 27,
  kPanelJavaScriptConsole = 28,
  kPanelMobileView = 29,
  kPanelFeedback = 30,
  kPanelSetDefaultBrowser = 31,
  kPanelAbout = 32,
  kPanelSignIn = 33,
  kPanelSignOut = 34,
  kPanelMembershipBadge = 35,
  kPanelAvatar = 36,
  kPanelZoomValue = 67,
  kPanelImportBookmarksBeforeSignIn = 71,
  kPanelVersionCopied = 77,
};

}  // namespace trellis
