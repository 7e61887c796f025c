/*
 * Fits an image to the visible screen and works out the canvas and window rectangles that show it.
 * adjustCanvasFrame, normalCanvasFrame and normalWindowFrame start from screenFit, then test width
 * and height separately against the content or minimum size, which gives four cases. No state is
 * kept between calls.
 */
#include "lumora/window/viewer_geometry.h"

#include <algorithm>

namespace lumora {
namespace {

constexpr double T = ViewerGeometry::kTitleBarHeight;

}  // namespace

QSizeF ViewerGeometry::screenFit(const QSizeF& image, const QRectF& screen) {
  double w = image.width();
  double h = image.height();
  if (w > screen.width()) {
    // The height is scaled before w is overwritten, because the ratio needs the old width.
    h = h * screen.width() / w;
    w = screen.width();
  }
  // This tests the height left by the width step, and can only shrink w further, so both limits
  // hold. On a 1440 x 875 screen, 3000 x 3000 becomes 1440 x 1440, then 850 x 850.
  if (h > screen.height() - T) {
    w = (screen.height() - T) * w / h;
    h = screen.height() - T;
  }
  return {w, h};
}

QPointF ViewerGeometry::centredOrigin(const QSizeF& size, const QRectF& screen) {
  // The screen's own origin is added so that the window lands on that screen. No title bar is
  // added here, so `size` must already include it.
  return {screen.x() + (screen.width() - size.width()) / 2,
          screen.y() + (screen.height() - size.height()) / 2};
}

ViewerGeometry::Layout ViewerGeometry::adjustCanvasFrame(const QSizeF& image,
                                                         const QSizeF& content,
                                                         const QRectF& screen,
                                                         bool change) {
  const double CW = content.width();
  const double CH = content.height();
  const double SX = screen.x(), SY = screen.y(), SW = screen.width(), SH = screen.height();
  const QSizeF fit = screenFit(image, screen);
  double W = fit.width();
  double H = fit.height();
  const bool wider = W > CW;
  const bool taller = H > CH - T;
  Layout layout;
  if (change && wider && taller) {
    layout.window = QRectF(SX + (SW - W) / 2, SY + (SH - H - T) / 2, W, H + T);
    layout.canvas = QRectF(0, 0, W, H);
  } else if (change && wider) {
    layout.window = QRectF(SX + (SW - W) / 2, SY + (SH - CH - T) / 2, W, CH);
    layout.canvas = QRectF(0, (CH - H - T) / 2, W, H);
  } else if (change && taller) {
    layout.window = QRectF(SX + (SW - CW) / 2, SY + (SH - H - T) / 2, CW, H + T);
    layout.canvas = QRectF((CW - W) / 2, 0, W, H);
  } else {
    if (wider || taller) {
      // Dividing by the larger ratio brings both sides within the content: 1200 x 300 in 600 x 425
      // gives k = 2, so 600 x 150.
      const double k = std::max(W / CW, H / CH);
      W /= k;
      H /= k;
    }
    layout.canvas = QRectF((CW - W) / 2, (CH - H - T) / 2, W, H);
    // The window rectangle stays empty on this path, so callers must check window_changes before
    // using it.
    return layout;
  }
  layout.window_changes = true;
  return layout;
}

QRectF ViewerGeometry::normalCanvasFrame(const QSizeF& image,
                                         const QSizeF& content,
                                         const QRectF& screen) {
  const QSizeF fit = screenFit(image, screen);
  const double W = fit.width(), H = fit.height();
  const double CW = content.width(), CH = content.height();
  // A side too large for the content starts at 0 and is not scaled, so the canvas may extend past
  // the content.
  const double x = W > CW ? 0 : (CW - W) / 2;
  const double y = H > CH - T ? 0 : (CH - H - T) / 2;
  return {x, y, W, H};
}

QRectF ViewerGeometry::normalWindowFrame(const QSizeF& image,
                                         const QSizeF& minimum,
                                         const QRectF& screen,
                                         const QRectF& content_frame) {
  const QSizeF fit = screenFit(image, screen);
  const double W = fit.width(), H = fit.height();
  const double SX = screen.x(), SY = screen.y(), SW = screen.width(), SH = screen.height();
  const double minW = minimum.width(), minH = minimum.height();
  // The title bar counts towards the minimum height: with a minimum of 400, a fitted height above
  // 375 sets the window's height.
  if (W > minW && H > minH - T) {
    return {SX + (SW - W) / 2, SY + (SH - H - T) / 2, W, H + T};
  }
  if (W > minW) {
    return {SX + (SW - W) / 2, SY + (SH - minH - T) / 2, W, minH};
  }
  if (H > minH - T) {
    return {SX + (SW - minW) / 2, SY + (SH - H - T) / 2, minW, H + T};
  }
  return content_frame;
}

QPointF ViewerGeometry::centredCanvasOrigin(const QSizeF& canvas, const QSizeF& room) {
  // A canvas larger than the room gets a negative origin and overhangs both sides equally.
  return {(room.width() - canvas.width()) / 2, (room.height() - canvas.height()) / 2};
}

bool ViewerGeometry::needsNormalWindowFrame(const QSizeF& content, const QSizeF& canvas) {
  // Both content sides must be under their limits, but one canvas side over its own is enough.
  return content.width() < 502.0 && content.height() < 403.0 &&
         (canvas.width() > 500.0 || canvas.height() > 376.0);
}

}  // namespace lumora
