#pragma once

namespace trellis {

// What the update window shows in one of its states (UpdateView::type_): button titles, the
// headline and which of the optional parts are visible. A null title hides the button.
struct UpdateStateLayout {
  // Text of the version line (versionLabel_) in a state that shows it.
  enum class VersionLine { kHidden, kCurrentVersion, kDownloadDone };

  const char* ok_title;
  const char* cancel_title;
  const char* cancel2_title;
  const char* headline;
  VersionLine version_line;
  bool link_row;       // tipView_: the two versions and the two links
  bool release_notes;  // the scrolling text area
  // processLabel_ is shown with this text when entering the state; null hides it.
  const char* progress_text;
  // The headline sits higher, over the low banner, to make room for the notes or the progress.
  bool raised;

  // The layout of state `type` (0 to 7); states outside the table get state 0's.
  static const UpdateStateLayout& forType(int type);
};

}  // namespace trellis
