#pragma once

#include <QRectF>

#include <cstdint>

namespace trellis {

// One hover menu a button can open, as its MenuList keeps it: whether it is open, its place in
// the list, the opening button's frame (window coordinates) and the open menu's frame (screen
// coordinates). Shared by the list and the button.
class OneMenu {
 public:
  bool is_show() const { return is_show_; }
  void set_is_show(bool show) { is_show_ = show; }
  int64_t index() const { return index_; }
  void set_index(int64_t index) { index_ = index; }
  const QRectF& button_frame() const { return button_frame_; }
  void set_button_frame(const QRectF& frame) { button_frame_ = frame; }
  const QRectF& menu_frame() const { return menu_frame_; }
  void set_menu_frame(const QRectF& frame) { menu_frame_ = frame; }

 private:
  bool is_show_ = false;
  int64_t index_ = 0;
  QRectF button_frame_;
  QRectF menu_frame_;
};

}  // namespace trellis
