#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

#include "lumora/model/decoded_image_cache.h"
#include "lumora/window/hud_view.h"
#include "lumora/window/viewer_flags.h"

class QMenu;
class QAction;
class QLabel;
class QWidget;
class QTimer;

namespace ui {
class OneShotTimer;
}

namespace lumora {

class ButtonsContainerView;
class CanvasView;
class HoverImageButton;
class ImagesModel;
class SideView;
class ThumbnailStrip;
class ViewerActions;

// Owns the viewer window: keeps the canvas, the strip and the model in step, runs the
// slideshow, hides the controls after a pause, shows HUD messages and sizes window and canvas.
// Main thread.
class LumoraWindowController : public QObject {
  Q_OBJECT

 public:
  explicit LumoraWindowController(std::shared_ptr<ImagesModel> model);
  ~LumoraWindowController() override;

  bool isWindowLoaded() const { return window_ != nullptr; }
  // Brings the window to the front as key window, centred on the screen, sized for its first
  // picture: it opens once that picture's size is known, or with the loading animation when the
  // picture is slow to come (kFirstPictureWaitSeconds), so that it need not change its size
  // right after it appeared.
  void showWindow();
  static constexpr double kFirstPictureWaitSeconds = 0.3;
  // Whether the window waits for its first picture before it opens.
  bool isAwaitingFirstPicture() const { return presence_ == Presence::kAwaitingFirstPicture; }
  // Closes the window at once, without confirmation.
  void close();
  // What the model reports from now on is not for this window (one being replaced).
  void stopObservingModel();
  void MsgBubbleSendImageCallBack(int result);
  void showMsg(const QString& text, int type, bool is_start_timing_hidden = true);

  // Controls and notifications.
  void slideBottomView();
  void play();
  void pause();
  void next();
  void prevImage(bool with_sender);
  void nextImage(bool with_sender);
  void rightRotate();
  void leftRotate();
  void zoom_in(bool with_sender);
  void zoom_out(bool with_sender);
  void magnifyWithEvent(double magnification);
  void scrollLeft();
  void scrollRight();
  void closeWnd();
  void updateTimer();
  void hideUIAndCursor();

  // Geometry.
  void adjustCanvasFrameWithIsWindowSizeShouldChange(bool change);
  void makeWindowCenter();
  bool isZoomSizeOutofSizeWithLastscale(double scale) const;

  // State read by the actions and by tests.
  QWidget* window() const { return window_.get(); }
  ImagesModel& model() const { return *model_; }
  CanvasView* canvas() const { return canvasView; }
  ThumbnailStrip* strip() const { return bottomBrowserView; }
  HudView& hud() { return *hud_; }
  QMenu* canvasMenu() const { return canvasMenu_; }
  bool canvasHasMenu() const { return canvas_has_menu_; }
  HoverImageButton* button(const char* name) const;
  size_t selectionIndex() const;
  bool isLoading() const;
  bool isPlaying() const { return playing_; }
  bool bottomViewSlidedUp() const { return bottomViewSlidedUp_; }
  bool pointerInBottomView() const { return isInBottomView; }
  QRectF canvasOriginRect() const { return canvasOriginRect_; }
  ViewerFlags& flags() { return *flags_; }
  const std::shared_ptr<ViewerFlags>& sharedFlags() const { return flags_; }
  ViewerActions& actions() { return *actions_; }
  // The visible area of the window's screen, bottom-left global coordinates.
  QRectF visibleScreen() const;

  // A modal dialog of the window (the save dialog, the confirmation bubble) runs `run` in a
  // nested event loop. Meanwhile the controller must not be destroyed: a new request first ends
  // the dialog with cancelModalRuns and waits until isInModalRun is false.
  template <typename Run>
  auto runModal(Run&& run) {
    ++modal_depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{modal_depth_};
    return run();
  }
  bool isInModalRun() const { return modal_depth_ > 0; }
  void cancelModalRuns();

  // Puts the record at `index` on the canvas (its picture decoded at the size it is shown).
  void showRecordOnCanvas(size_t index);
  void showLoadingOnCanvas();
  // The picture that stands for one the viewer cannot show; the record keeps what it has.
  void showPlaceholderOnCanvas();
  void setCanvasMenuAttached(bool attached);
  void setStatusBarShown(bool shown);  // the last child of the bottom panel
  void setOriginalButtonEnabled(bool enabled);

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Presence { kNotShown, kAwaitingFirstPicture, kShown };

  void windowDidLoad();
  void bindControls();
  void observeModel();
  void observeKeyNotifications();
  void stopObservingKeyNotifications();
  void watchPointer(QWidget* root);
  void layoutViews();
  void selectionChanged(size_t index);
  void newImageLoaded(size_t index);
  void firstImageSized(size_t index, const QSizeF& size);
  // Opens the window where showWindow left it to wait.
  void present();
  // The window frame that fits `picture` on the screen, when the window is to change for it.
  void fitWindowToPicture(const QSizeF& picture);
  void setPrecedentImage(size_t index);
  void showSideButton(bool previous, bool shown);
  void setPanelChildrenOpacity(double opacity);
  void pointerMoved(const QPointF& window_point);
  void pressedInWindow(const QPointF& window_point);
  void draggedInWindow(const QPointF& window_point);
  void toggleFullScreen();
  void windowDidResize();
  void windowDidExitFullScreen();
  void windowClosed();
  void hoverMenuItem(QAction* highlighted);
  // Decodes the current picture again at the size a zoom draws it, when that is larger.
  void sharpenZoomedPicture();
  QPointF windowPoint(QObject* watched, const QPointF& local) const;
  QSizeF contentSize() const;
  QSize decodeBox(const QSizeF& display_size) const;

  std::shared_ptr<ImagesModel> model_;
  std::unique_ptr<QWidget> window_;
  std::shared_ptr<ViewerFlags> flags_ = std::make_shared<ViewerFlags>();
  std::unique_ptr<HudView> hud_;
  std::unique_ptr<ViewerActions> actions_;
  DecodedImageCache decoded_;

  CanvasView* canvasView = nullptr;
  QWidget* bottomView = nullptr;
  QWidget* bottomStripView = nullptr;
  ButtonsContainerView* btnContainerView = nullptr;
  SideView* leftSideView = nullptr;
  SideView* rightSideView = nullptr;
  ThumbnailStrip* bottomBrowserView = nullptr;
  QMenu* canvasMenu_ = nullptr;
  QAction* replicateItem = nullptr;
  QAction* emotionItem = nullptr;
  QAction* saveAsItem = nullptr;

  bool bottomViewSlidedUp_ = false;
  bool playing_ = false;
  bool isInBottomView = false;
  bool isInFullScreen = false;
  bool exiting_full_screen_ = false;
  bool closing_ = false;
  bool canvas_has_menu_ = false;
  double bottomViewBottomConstraints = -90.0;
  QPointF initialLocation;
  QSizeF unfullscreenSize;
  QRectF canvasOriginRect_;
  QSizeF shown_size_;  // W0, H0: the size of what the canvas shows
  QTimer* timer_ = nullptr;
  std::unique_ptr<ui::OneShotTimer> hideControlTimer;
  std::unique_ptr<ui::OneShotTimer> first_picture_timer_;
  Presence presence_ = Presence::kNotShown;
  std::vector<int> key_observers_;
  std::vector<int> model_observers_;
  int modal_depth_ = 0;
};

}  // namespace lumora
