#pragma once

#include <QRectF>
#include <QSizeF>

namespace lumora {

// The viewer's window and canvas arithmetic: points, origin at the lower left, y up. No window
// system involved.
class ViewerGeometry {
 public:
  // Height kept free for the title bar.
  static constexpr double kTitleBarHeight = 25.0;

  // `image` within the screen's visible width and its height less the title bar, aspect kept.
  static QSizeF screenFit(const QSizeF& image, const QRectF& visible_screen);

  // The window origin that centres a window of `size` in the visible screen.
  static QPointF centredOrigin(const QSizeF& size, const QRectF& visible_screen);

  // What adjustCanvasFrameWithIsWindowSizeShouldChange decides: the canvas frame in the content
  // view, and the new window frame when the window is to change.
  struct Layout {
    QRectF canvas;
    bool window_changes = false;
    QRectF window;
  };
  static Layout adjustCanvasFrame(const QSizeF& image,
                                  const QSizeF& content,
                                  const QRectF& visible_screen,
                                  bool window_size_should_change);

  // The canvas frame for a content size after leaving full screen.
  static QRectF normalCanvasFrame(const QSizeF& image,
                                  const QSizeF& content,
                                  const QRectF& visible_screen);
  // The window frame after leaving full screen; `content_frame` when the minimum size rules.
  static QRectF normalWindowFrame(const QSizeF& image,
                                  const QSizeF& minimum,
                                  const QRectF& visible_screen,
                                  const QRectF& content_frame);
  // A canvas of `canvas` size centred in `room` (no title-bar allowance).
  static QPointF centredCanvasOrigin(const QSizeF& canvas, const QSizeF& room);
  // True when leaving full screen into a small window must give the window the image's size.
  static bool needsNormalWindowFrame(const QSizeF& content, const QSizeF& canvas);
};

}  // namespace lumora
