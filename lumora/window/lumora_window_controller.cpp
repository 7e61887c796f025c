/*
 * Runs the viewer window: it ties the widgets of the loaded description to the model, the
 * slideshow, zooming, full screen and the controls that hide themselves. The thumbnail strip holds
 * the selection; a change of it, or the model's notice that the selected image arrived, puts the
 * record on the canvas and then fits the canvas frame to the window. Input comes through button
 * signals, key notifications and one event filter on the window and its children. A window waiting
 * for its first picture is opened by present(), which acts once. Frames are bottom-left and turned
 * into Qt's coordinates when widgets are placed.
 */
#include "lumora/window/lumora_window_controller.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QGestureEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <numbers>

#include "lumora/host/lumora_resources.h"
#include "lumora/host/notification_center.h"
#include "lumora/lumora.h"
#include "lumora/model/images_model.h"
#include "lumora/widgets/buttons_container_view.h"
#include "lumora/widgets/hover_image_button.h"
#include "lumora/widgets/side_view.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/window/canvas_view.h"
#include "lumora/window/lumora_ui_loader.h"
#include "lumora/window/viewer_actions.h"
#include "lumora/window/viewer_geometry.h"
#include "platform/base/log.h"
#include "platform/ui/backing_store_warm_up.h"
#include "platform/ui/one_shot_timer.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"

namespace lumora {
namespace {

constexpr double kHideControlsSeconds = 3.0;
constexpr int kSlideshowMilliseconds = 3000;
// Used by pointerMoved and by layoutViews for the side views; both must keep the same zone, or the
// arrows would come and go at different places.
constexpr double kSideZoneWidth = 155.0;
constexpr double kStripHeight = 90.0;
constexpr double kBarZoneHeight = 50.0;
// The steps multiply the current scale, so one in and one out give 1.1 * 0.9 = 0.99, not quite the
// start.
constexpr double kZoomInStep = 1.1;
constexpr double kZoomOutStep = 0.9;
// The limits compare the drawn width with the fitted canvas width, not with the picture's own
// size: a canvas fitted at 400 points may be drawn from 100 to 4000 points wide.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 10.0;
constexpr int kButtonGap = 7;

// The name is the button's object name in the window description; windowDidLoad passes over an
// entry whose button the window lacks.
struct ButtonImages {
  const char* name;
  const char* image;
  const char* hover;
};

constexpr ButtonImages kButtonImages[] = {
    {"prevBtn", "prev.png", "prev_hover.png"},
    {"nextBtn", "next.png", "next_hover.png"},
    {"prevSmallBtn", "prev_small.png", "prev_small_hover.png"},
    {"nextSmallBtn", "next_small.png", "next_small_hover.png"},
    {"listBtn", "listup.png", "listup_hover.png"},
    {"playBtn", "play.png", "play_hover.png"},
    {"pauseBtn", "pause.png", "pause_hover.png"},
    {"r_rotateBtn", "right_rotate.png", "right_rotate_hover.png"},
    {"l_rotateBtn", "left_rotate.png", "left_rotate_hover.png"},
    {"zoominBtn", "zoomin.png", "zoomin_hover.png"},
    {"zoomoutBtn", "zoomout.png", "zoomout_hover.png"},
    {"downloadBtn", "download.png", "download_hover.png"},
    {"forwardBtn", "forward.png", "forward_hover.png"},
    {"originalBtn", "original.png", "original_hover.png"},
};

struct MenuImages {
  const char* text;
  const char* image;
  const char* hover;
};

constexpr MenuImages kReplicate{"复制", "copy.png", "copy_hover.png"};
constexpr MenuImages kEmotion{"添加到表情", "emotion.png", "emotion_hover.png"};
constexpr MenuImages kSaveAs{"另存为", "save.png", "save_hover.png"};

QIcon iconOf(const char* name) {
  return QIcon(QPixmap::fromImage(getImage(name)));
}

// What a record's thumbnail shows: its picture small, the placeholder after a failed fetch, or
// nothing while it loads.
QImage thumbnailOf(const ImageRecord& record) {
  return record.image == ImageContent::kPlaceholder ? getImage("nonexist.png") : record.thumbnail;
}

// A bottom-left frame inside `parent_height` in Qt's coordinates.
QRect qtFrame(const QRectF& frame, double parent_height) {
  // Flips the y axis: a frame at y 10 and 40 high in a parent 140 high starts 140 - 10 - 40 = 90
  // from the top. toAlignedRect rounds outwards, so fractional frames are covered whole.
  return QRectF(frame.x(), parent_height - frame.y() - frame.height(), frame.width(),
                frame.height())
      .toAlignedRect();
}

}  // namespace

LumoraWindowController::LumoraWindowController(std::shared_ptr<ImagesModel> model)
    : model_(std::move(model)),
      window_(LumoraUiLoader::loadWindow()),
      decoded_(192LL << 20),
      hideControlTimer(ui::OneShotTimer::create()),
      first_picture_timer_(ui::OneShotTimer::create()) {
  // hud_, actions_ and the view pointers are set up in windowDidLoad, so without a window they
  // stay unset and button() answers null.
  if (window_) {
    windowDidLoad();
  }
}

// The order matters: observers go first, because their handlers use the window and the HUD; then
// actions_ and hud_, which refer to this controller and its widgets; the window goes last, while
// the members its events could reach still exist.
LumoraWindowController::~LumoraWindowController() {
  stopObservingKeyNotifications();
  stopObservingModel();
  if (bottomBrowserView) {
    disconnect(bottomBrowserView, nullptr, this, nullptr);
  }
  // The actions' queues may still report: they hold only the shared flags and a liveness token.
  actions_.reset();
  hud_.reset();
  if (window_) {
    // The window's views report to this controller; their last events (while the window is torn
    // down below) must not reach a controller half destroyed.
    window_->removeEventFilter(this);
    for (QWidget* child : window_->findChildren<QWidget*>()) {
      child->removeEventFilter(this);
    }
    window_.reset();
  }
}

// Searches the window by object name at each call. Callers that use the result without a check
// rely on the description holding that name.
HoverImageButton* LumoraWindowController::button(const char* name) const {
  return window_ ? window_->findChild<HoverImageButton*>(name) : nullptr;
}

// Runs once, from the constructor. Later steps lean on earlier ones: the strip needs its records
// before a selection, the opacity effects must exist before setPanelChildrenOpacity, and the menu
// must exist before watchPointer can pass it over.
void LumoraWindowController::windowDidLoad() {
  QWidget* w = window_.get();
  canvasView = w->findChild<CanvasView*>("canvasView");
  bottomView = w->findChild<QWidget*>("bottomView");
  bottomStripView = w->findChild<QWidget*>("bottomStripView");
  btnContainerView = w->findChild<ButtonsContainerView*>("btnContainerView");
  leftSideView = w->findChild<SideView*>("leftSideView");
  rightSideView = w->findChild<SideView*>("rightSideView");
  bottomBrowserView = w->findChild<ThumbnailStrip*>("bottomBrowserView");
  hud_ = std::make_unique<HudView>(w->findChild<QWidget*>("hudView"),
                                   w->findChild<QLabel*>("hudImageView"),
                                   w->findChild<QLabel*>("hudTextField"));
  actions_ = std::make_unique<ViewerActions>(*this);

  // 1. Title; the window system keeps its own title bar (the transparent one is a macOS look).
  w->setWindowTitle("图片查看器");
  // window_ owns the widget. If Qt deleted it on close as well, the pointer would dangle and the
  // widget be destroyed twice.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->setStyleSheet("#LumoraWindow { background: rgb(34, 34, 34); }");
  w->setAttribute(Qt::WA_StyledBackground);
  isAtLeastOS10_10();
  // 2. Buttons and their images.
  for (const char* big : {"prevBtn", "nextBtn"}) {
    button(big)->setBackgroundColor(QColor(0, 0, 0, 153));
  }
  for (const ButtonImages& images : kButtonImages) {
    if (HoverImageButton* b = button(images.name)) {
      loadImage(*b, images.image);
      b->setHoverImage(getImage(images.hover));
    }
  }
  // 3. The context menu and its plain images.
  canvasMenu_ = new QMenu(w);
  replicateItem = canvasMenu_->addAction(iconOf(kReplicate.image), kReplicate.text);
  emotionItem = canvasMenu_->addAction(iconOf(kEmotion.image), kEmotion.text);
  saveAsItem = canvasMenu_->addAction(iconOf(kSaveAs.image), kSaveAs.text);
  connect(canvasMenu_, &QMenu::hovered, this, &LumoraWindowController::hoverMenuItem);
  // No item equals null, so all three go back to their plain icons; otherwise the last highlighted
  // one would still show its hover icon when the menu opens again.
  connect(canvasMenu_, &QMenu::aboutToHide, this, [this] { hoverMenuItem(nullptr); });
  // 4. The strip holds the records in model order; its selection is the current image.
  bottomBrowserView->setItemCount(model_->images().size());
  for (size_t i = 0; i < model_->images().size(); ++i) {
    bottomBrowserView->setItemImage(i, thumbnailOf(model_->images()[i]));
  }
  // Connected only after the strip is filled, so that filling it cannot run selectionChanged in a
  // half-built window.
  connect(bottomBrowserView, &ThumbnailStrip::selectionIndexChanged, this,
          &LumoraWindowController::selectionChanged);
  observeModel();
  // 5. Strip out of sight, pause hidden, play only for two images or more.
  bottomViewSlidedUp_ = false;
  playing_ = false;
  bottomViewBottomConstraints = -kStripHeight;
  button("pauseBtn")->hide();
  button("playBtn")->setVisible(model_->images().size() >= 2);
  // 6.
  updateTimer();
  showSideButton(true, false);
  showSideButton(false, false);
  button("forwardBtn")->show();
  btnContainerView->drawBackground();
  // 7. The control bar appears once the first image is there; both children start transparent.
  setStatusBarShown(false);
  for (QWidget* child : {bottomStripView, static_cast<QWidget*>(btnContainerView)}) {
    // Each child needs an effect of its own, as Qt lets an effect serve one widget at a time. The
    // widget takes ownership of it.
    child->setGraphicsEffect(new QGraphicsOpacityEffect(child));
  }
  setPanelChildrenOpacity(0);
  // 8.
  isInFullScreen = false;
  layoutViews();
  makeWindowCenter();
  observeKeyNotifications();
  watchPointer(w);
  // 9. The canvas lies behind everything and shows the loading animation; pinches on a
  // touchscreen zoom it as a touchpad's do.
  canvasView->lower();
  canvasView->setAttribute(Qt::WA_AcceptTouchEvents);
  canvasView->grabGesture(Qt::PinchGesture);
  canvasView->setWindowDragHandler(
      [this](QMouseEvent* event) { draggedInWindow(windowPoint(canvasView, event->position())); });
  canvasView->setContextMenuHandler([this](const QPoint& at) {
    if (canvas_has_menu_) {
      hud_->hideHUD();
      canvasMenu_->popup(at);
    }
  });
  showLoadingOnCanvas();
  // 10.
  setCanvasMenuAttached(false);
  button("originalBtn")->hide();
  // 11. Seven points more between neighbouring buttons.
  if (auto* layout = qobject_cast<QBoxLayout*>(btnContainerView->layout())) {
    layout->setSpacing(layout->spacing() + kButtonGap);
    btnContainerView->adjustSize();
  }
  bindControls();
  // Selection last: the first image may be loaded already.
  bottomBrowserView->setSelectionIndex(model_->selected_index());
}

void LumoraWindowController::bindControls() {
  auto bind = [this](const char* name, auto&& slot) {
    if (HoverImageButton* b = button(name)) {
      connect(b, &QAbstractButton::clicked, this, slot);
    }
  };
  bind("listBtn", [this] { slideBottomView(); });
  bind("playBtn", [this] { play(); });
  bind("pauseBtn", [this] { pause(); });
  bind("prevBtn", [this] { prevImage(true); });
  bind("nextBtn", [this] { nextImage(true); });
  bind("r_rotateBtn", [this] { rightRotate(); });
  bind("l_rotateBtn", [this] { leftRotate(); });
  bind("zoominBtn", [this] { zoom_in(true); });
  bind("zoomoutBtn", [this] { zoom_out(true); });
  bind("downloadBtn", [this] { actions_->saveImage(); });
  bind("forwardBtn", [this] { actions_->forwardImage(); });
  bind("originalBtn", [this] { actions_->showOrigImage(); });
  // The small arrows step the strip.
  bind("prevSmallBtn", [this] { scrollLeft(); });
  bind("nextSmallBtn", [this] { scrollRight(); });
  connect(replicateItem, &QAction::triggered, this, [this] { actions_->copytoPasteboard(); });
  connect(emotionItem, &QAction::triggered, this, [this] { actions_->addtoEmoticons(); });
  connect(saveAsItem, &QAction::triggered, this, [this] { actions_->saveImage(); });
  // In each pair the first function shows the arrow and the second hides it. Both do nothing
  // during the slideshow, and showing is also withheld while the pointer is in the button bar.
  leftSideView->setDelegate({[this](SideView*) {
                               if (!playing_ && !isInBottomView)
                                 showSideButton(true, true);
                             },
                             [this](SideView*) {
                               if (!playing_)
                                 showSideButton(true, false);
                             }});
  rightSideView->setDelegate({[this](SideView*) {
                                if (!playing_ && !isInBottomView)
                                  showSideButton(false, true);
                              },
                              [this](SideView*) {
                                if (!playing_)
                                  showSideButton(false, false);
                              }});
}

void LumoraWindowController::observeModel() {
  const auto observe = [this](const char* name,
                              std::function<void(size_t, const nlohmann::json&)> handle) {
    model_observers_.push_back(NotificationCenter::defaultCenter().addObserver(
        name, model_.get(), [handle = std::move(handle)](const nlohmann::json& info) {
          // The index must be stored as an unsigned number. The JSON library keeps signed and
          // unsigned apart, so a notice posted with a signed int, even 0, is dropped here.
          if (info.contains("index") && info["index"].is_number_unsigned()) {
            handle(info["index"].get<size_t>(), info);
          }
        }));
  };
  observe(LUMORA_MODEL_IMAGE_LOADED,
          [this](size_t index, const nlohmann::json&) { newImageLoaded(index); });
  observe(kModelThumbnailLoaded, [this](size_t index, const nlohmann::json&) {
    if (index < model_->images().size()) {
      bottomBrowserView->setItemImage(index, thumbnailOf(model_->images()[index]));
    }
  });
  observe(kModelFirstImageSized, [this](size_t index, const nlohmann::json& info) {
    // A missing width or height becomes 0, which makes the size empty, and firstImageSized ignores
    // empty sizes.
    firstImageSized(index, QSizeF(info.value("width", 0), info.value("height", 0)));
  });
}

void LumoraWindowController::stopObservingModel() {
  for (int token : model_observers_) {
    NotificationCenter::defaultCenter().removeObserver(token);
  }
  model_observers_.clear();
}

// Called once, from windowDidLoad. windowClosed drops these observers and showWindow does not add
// them again, so a controller whose window has closed no longer answers keys.
void LumoraWindowController::observeKeyNotifications() {
  auto& center = NotificationCenter::defaultCenter();
  const std::pair<const char*, std::function<void()>> keys[] = {
      {"imageviewWndClose", [this] { close(); }},
      {"imageviewZoomIn", [this] { zoom_in(false); }},
      {"imageviewZoomOut", [this] { zoom_out(false); }},
      {"imageviewPreImage", [this] { prevImage(false); }},
      {"imageviewNextImage", [this] { nextImage(false); }},
  };
  // Not a structured binding: the fuzzing build's clang cannot capture one.
  for (const auto& key : keys) {
    key_observers_.push_back(center.addObserver(
        key.first, nullptr, [run = key.second](const nlohmann::json&) { run(); }));
  }
}

void LumoraWindowController::stopObservingKeyNotifications() {
  for (int token : key_observers_) {
    NotificationCenter::defaultCenter().removeObserver(token);
  }
  // Emptied because both windowClosed and the destructor come here; the second call then finds
  // nothing to remove.
  key_observers_.clear();
}

// Reaches the children that exist at this moment; a widget added later gets neither the filter nor
// tracking. Without mouse tracking Qt sends moves only while a button is down, and pointerMoved
// would miss plain hovering.
void LumoraWindowController::watchPointer(QWidget* root) {
  root->installEventFilter(this);
  root->setMouseTracking(true);
  for (QWidget* child : root->findChildren<QWidget*>()) {
    // The canvas menu is a child of the window but a window of its own: its pointer is not the
    // viewer's.
    if (child->window() != root->window()) {
      continue;
    }
    child->installEventFilter(this);
    child->setMouseTracking(true);
  }
}

// Opens at once when there is nothing to wait for: the model has no record at the selection, or
// that record is loaded. Otherwise the first of three calls present(): firstImageSized,
// newImageLoaded or the timer.
void LumoraWindowController::showWindow() {
  presence_ = Presence::kAwaitingFirstPicture;
  const size_t first = selectionIndex();
  if (first >= model_->images().size() || model_->isLoaded(first)) {
    present();
    return;
  }
  // The native window is made while the picture loads, with the pixels of the largest frame
  // the picture can give it: opened while the picture is decoded, it faults in no megabytes of
  // fresh memory beside the decode.
  window_->winId();
  ui::warmUpBackingStore(window_.get(), visibleScreen().size().toSize());
  first_picture_timer_->start(kFirstPictureWaitSeconds, [this] { present(); });
}

void LumoraWindowController::present() {
  // Makes repeated calls harmless, and keeps a picture that arrives after close() from opening the
  // window.
  if (presence_ != Presence::kAwaitingFirstPicture) {
    return;
  }
  presence_ = Presence::kShown;
  first_picture_timer_->stop();
  makeWindowCenter();
  window_->show();
  window_->raise();
  window_->activateWindow();
  canvasView->setFocus();
}

void LumoraWindowController::close() {
  // A window still waiting has not been shown, so no close event is relied on to do the clean-up;
  // windowClosed is called directly.
  if (presence_ == Presence::kAwaitingFirstPicture) {
    presence_ = Presence::kNotShown;
    first_picture_timer_->stop();
    windowClosed();
    return;
  }
  if (!window_ || window_->isHidden()) {
    return;
  }
  // Tells the event filter that this close is already decided. QWidget::close delivers its event
  // before it returns, so the flag can be cleared right after.
  closing_ = true;
  window_->close();
  closing_ = false;
}

// The title bar's close button ends up here. A running download is given up only after the user
// agrees; a refusal leaves the flags and the window as they were.
void LumoraWindowController::closeWnd() {
  if (isInModalRun()) {
    return;  // the question is already being asked
  }
  if (flags_->isDownloading_ && !actions_->confirmCloseWhileDownloading()) {
    return;
  }
  flags_->isDownloading_ = false;
  flags_->isLoadOriginImage_ = false;
  close();
}

void LumoraWindowController::cancelModalRuns() {
  // Closing a modal window answers it as its cancel would: the dialog rejects, the bubble says no.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->close();
  }
}

void LumoraWindowController::windowClosed() {
  LumoraUiLoader::prepareWindow();  // for the next request, while the user is elsewhere
  stopObservingKeyNotifications();
  // The slideshow timer is made by the first play(), so it is null when no slideshow was started.
  if (timer_) {
    timer_->stop();
  }
  hideControlTimer->stop();
}

void LumoraWindowController::MsgBubbleSendImageCallBack(int result) {
  switch (result) {
    case kLumoraSendSucceeded:
      showMsg("发送成功", kHudSuccess);
      break;
    case kLumoraSendFailed:
      showMsg("发送失败", kHudFailure);
      break;
    case kLumoraSendCancelled:
      showMsg("已取消", kHudSuccess);
      break;
    default:
      break;
  }
}

void LumoraWindowController::showMsg(const QString& text, int type, bool timed) {
  // Messages are dropped while the window is hidden, which includes the wait for the first
  // picture.
  if (window_ && !window_->isHidden()) {
    hud_->showMsg(text, type, timed);
  }
}

size_t LumoraWindowController::selectionIndex() const {
  return bottomBrowserView ? bottomBrowserView->selectionIndex() : 0;
}

// Also true while the original image is being fetched: the zoom buttons and keys then do nothing,
// and the canvas layer is given its black background.
bool LumoraWindowController::isLoading() const {
  return !model_->isLoaded(selectionIndex()) || flags_->isLoadOriginImage_;
}

// ---- selection and loading ----

void LumoraWindowController::selectionChanged(size_t index) {
  if (bottomBrowserView->count() == 0) {
    platform::logLine(
        "Sometimes KVO observe that arrayController's array is empty, while we change the "
        "selctionIndex");
    return;
  }
  // The strip was given as many items as the model has records, so this check also covers the
  // model lookups below.
  if (index >= bottomBrowserView->count()) {
    return;
  }
  setPrecedentImage(index);
  // This sets shown_size_, which the next call reads to place the canvas, so the two must stay in
  // this order. The false keeps the window's size while the user steps through the pictures.
  showRecordOnCanvas(index);
  adjustCanvasFrameWithIsWindowSizeShouldChange(false);
  setOriginalButtonEnabled(!model_->images()[index].original);
}

void LumoraWindowController::setPrecedentImage(size_t index) {
  model_->setPrecedence_index(index);
  platform::logf("[Lumora]imageview want to see %lu", static_cast<unsigned long>(index));
}

// The thumbnail is refreshed whichever record arrived; everything after the check concerns the
// selected one only.
void LumoraWindowController::newImageLoaded(size_t index) {
  bottomBrowserView->setItemImage(index, thumbnailOf(model_->images()[index]));
  if (index != selectionIndex()) {
    return;
  }
  showRecordOnCanvas(index);
  // The window takes the picture's size only for the model's selected index, the one that gave the
  // strip its first selection. Another picture is fitted into the window as it stands.
  adjustCanvasFrameWithIsWindowSizeShouldChange(index == model_->selected_index());
  // Comes after the fitting, so that a window still waiting opens at its final size; an open
  // window is left alone.
  present();
  // The picture the user waits for goes to the screen now, not on the loop's next pass; the
  // controls after it: the bar is transparent until the pointer comes, and showing it takes a
  // quarter of a millisecond the picture need not wait for.
  canvasView->repaint();
  setStatusBarShown(true);
  setCanvasMenuAttached(true);
  setOriginalButtonEnabled(!model_->images()[index].original);
}

void LumoraWindowController::firstImageSized(size_t index, const QSizeF& size) {
  // Of use only before the window opens: once it is open, resizing it to a picture not yet shown
  // would make it jump.
  if (!isAwaitingFirstPicture() || index != selectionIndex() || size.isEmpty()) {
    return;
  }
  // The window takes the picture's frame now and opens with the loading animation in it, while
  // the picture is decoded.
  fitWindowToPicture(size);
  // shown_size_ is still that of the loading animation, so this places the animation. For the same
  // reason the window was fitted directly above and not by passing true here.
  adjustCanvasFrameWithIsWindowSizeShouldChange(false);
  present();
}

QSize LumoraWindowController::decodeBox(const QSizeF& display_size) const {
  const double ratio = window_->devicePixelRatioF();
  const QSizeF fit = ViewerGeometry::screenFit(display_size, visibleScreen());
  // Turns points into pixels: a fit of 800 x 600 at a device ratio of 1.5 gives 1200 x 900. The
  // lower bound keeps a very narrow or flat picture from rounding to a side of 0.
  return (fit * ratio).toSize().expandedTo(QSize(1, 1));
}

void LumoraWindowController::showLoadingOnCanvas() {
  const QString loading = loadingGifPath();
  if (loading.isEmpty()) {
    // Without the animation file a small transparent picture stands in, so the canvas still has a
    // size that is not empty to lay out.
    QImage blank(10, 10, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    canvasView->setImage(blank);
  } else {
    canvasView->setMovie(loading);
  }
  shown_size_ = canvasView->imageSize();
}

void LumoraWindowController::showPlaceholderOnCanvas() {
  const QImage placeholder = getImage("nonexist.png");
  // Without a placeholder picture the loading animation is the fallback, so the canvas is not left
  // with a null image.
  if (placeholder.isNull()) {
    showLoadingOnCanvas();
    return;
  }
  canvasView->transform().reset();
  canvasView->setImage(placeholder);
  shown_size_ = placeholder.size();
}

void LumoraWindowController::showRecordOnCanvas(size_t index) {
  if (index >= model_->images().size()) {
    return;
  }
  ImageRecord& record = model_->images()[index];
  // Zoom, rotation and panning belong to the picture shown before and must not carry over to this
  // one.
  canvasView->transform().reset();
  switch (record.image) {
    case ImageContent::kLoading:
      showLoadingOnCanvas();
      return;
    case ImageContent::kPlaceholder:
      showPlaceholderOnCanvas();
      return;
    case ImageContent::kFetched:
      break;
  }
  // The size in points decides the frame, while the box below is in pixels and only bounds the
  // decoding. Kept apart, they let a picture decoded smaller still be laid out at its own size.
  shown_size_ = record.displaySize();
  if (record.stored->animated) {
    canvasView->setMovie(record.stored->path);
    return;
  }
  const QSize box = decodeBox(shown_size_);
  if (!record.prepared.isNull()) {
    // The prepared picture is handed over before the lookup below, so that it can answer it. The
    // record's copy is then set to null, or the next showing would hand over a moved-from image.
    decoded_.adopt(record.stored, box, std::move(record.prepared));
    record.prepared = QImage();
  }
  QImage decoded = decoded_.image(record.stored, box);
  if (decoded.isNull()) {
    decoded = getImage("nonexist.png");
    // The placeholder keeps its own size here; with the record's size it would be stretched to the
    // frame of the picture it replaces.
    shown_size_ = decoded.size();
  }
  canvasView->setImage(decoded, shown_size_);
}

// The menu itself exists from the start; this flag decides whether a request opens it. It stays
// off until newImageLoaded reports on the selected record.
void LumoraWindowController::setCanvasMenuAttached(bool attached) {
  canvas_has_menu_ = attached;
}

void LumoraWindowController::setStatusBarShown(bool shown) {
  btnContainerView->setVisible(shown);
}

void LumoraWindowController::setOriginalButtonEnabled(bool enabled) {
  button("originalBtn")->setEnabled(enabled);
}

// ---- navigation, strip and slideshow ----

void LumoraWindowController::prevImage(bool) {
  if (flags_->isDownloading_) {
    return;
  }
  updateTimer();
  if (bottomBrowserView->canSelectPrevious()) {
    bottomBrowserView->selectPrevious();
  } else {
    showMsg("已是第一张", kHudWarning);
  }
}

void LumoraWindowController::nextImage(bool) {
  if (flags_->isDownloading_) {
    return;
  }
  updateTimer();
  if (bottomBrowserView->canSelectNext()) {
    bottomBrowserView->selectNext();
  } else {
    showMsg("已是最后一张", kHudWarning);
  }
}

void LumoraWindowController::slideBottomView() {
  updateTimer();
  // Until it is flipped below, the flag holds the state being left: a raised strip goes to -90 and
  // gets the "listup" images, a lowered one goes to 0 and gets "listdown".
  bottomViewBottomConstraints = bottomViewSlidedUp_ ? -kStripHeight : 0.0;
  HoverImageButton* list = button("listBtn");
  list->setDefaultImage(getImage(bottomViewSlidedUp_ ? "listup.png" : "listdown.png"));
  list->setHoverImage(getImage(bottomViewSlidedUp_ ? "listup_hover.png" : "listdown_hover.png"));
  bottomViewSlidedUp_ = !bottomViewSlidedUp_;
  layoutViews();
}

void LumoraWindowController::scrollLeft() {
  updateTimer();
  bottomBrowserView->scrollLeft();
}

void LumoraWindowController::scrollRight() {
  updateTimer();
  bottomBrowserView->scrollRight();
}

void LumoraWindowController::play() {
  updateTimer();
  // Read by pointerMoved, the side views and the bar's Enter and Leave handling, which keep the
  // arrows and the bar from appearing until pause() clears it.
  playing_ = true;
  bottomView->hide();
  button("pauseBtn")->show();
  // Made once and used again, so the timeout is connected only once; a second connection would
  // advance two pictures per tick.
  if (!timer_) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &LumoraWindowController::next);
  }
  timer_->start(kSlideshowMilliseconds);
}

// Unlike nextImage, this wraps from the last picture to the first, shows no message and leaves the
// hide timer alone.
void LumoraWindowController::next() {
  if (bottomBrowserView->canSelectNext()) {
    bottomBrowserView->selectNext();
  } else {
    bottomBrowserView->setSelectionIndex(0);
  }
}

void LumoraWindowController::pause() {
  updateTimer();
  if (timer_) {
    timer_->stop();
  }
  bottomView->show();
  button("pauseBtn")->hide();
  playing_ = false;
}

// ---- zoom and rotation ----

bool LumoraWindowController::isZoomSizeOutofSizeWithLastscale(double scale) const {
  // True means the step is refused. Before the canvas has been fitted the width may be 0, and
  // refusing then also avoids dividing by it.
  if (canvasOriginRect_.width() <= 0) {
    return true;
  }
  // The ratio is taken as it would be after the step: fitted at 400 points, drawn at 3800 and
  // scaled by 1.1, the layer would be 4180 wide, a ratio of 10.45, so the step is refused.
  const double r = canvasView->layerFrame().width() * scale / canvasOriginRect_.width();
  return r < kMinZoom || r > kMaxZoom;
}

void LumoraWindowController::zoom_in(bool with_sender) {
  if (isLoading() || flags_->isDownloading_) {
    return;
  }
  // True comes from the buttons and restarts the countdown that hides the controls; the key
  // notifications pass false and leave it running.
  if (with_sender) {
    updateTimer();
  }
  if (isZoomSizeOutofSizeWithLastscale(kZoomInStep)) {
    return;
  }
  actions_->showOriginImageWhenScaling();
  if (!window_->isHidden()) {
    canvasView->transform().scale(kZoomInStep);
    canvasView->transformChanged();
    sharpenZoomedPicture();
  }
}

void LumoraWindowController::zoom_out(bool with_sender) {
  if (isLoading() || flags_->isDownloading_) {
    return;
  }
  if (with_sender) {
    updateTimer();
  }
  if (isZoomSizeOutofSizeWithLastscale(kZoomOutStep)) {
    return;
  }
  // No sharpening follows as in zoom_in, since a smaller drawing needs no more pixels than the
  // canvas already has.
  canvasView->transform().scale(kZoomOutStep);
  canvasView->transformChanged();
}

void LumoraWindowController::magnifyWithEvent(double magnification) {
  updateTimer();
  // The argument is a change, not a factor: 0.05 gives a scale of 1.05. The touchscreen's pinch
  // reports a factor, so the event filter takes 1 off it first, and 1.2 arrives as 0.2.
  const double s = magnification + 1.0;
  if (isZoomSizeOutofSizeWithLastscale(s)) {
    return;
  }
  actions_->showOriginImageWhenScaling();
  canvasView->transform().scale(s);
  canvasView->transformChanged();
  sharpenZoomedPicture();
}

void LumoraWindowController::sharpenZoomedPicture() {
  const size_t index = selectionIndex();
  if (index >= model_->images().size()) {
    return;
  }
  const ImageRecord& record = model_->images()[index];
  if (record.image != ImageContent::kFetched || record.stored->animated) {
    return;
  }
  // The picture was decoded for the fitted size: zoomed in, it is decoded again, up to its own
  // size, once the shown size has grown by a quarter over what the pixels hold.
  const QSizeF drawn =
      canvasView->frame().size() * canvasView->transform().scaleX() * window_->devicePixelRatioF();
  const QSize have = canvasView->currentImage().size();
  // With 800 pixels at hand decoding starts again at a drawn width of 1000. From a fitted width of
  // 800 pixels the steps give 880, 968 and 1065, so the third one triggers it, not each one. Once
  // the canvas holds the picture's full width there is nothing more to gain.
  if (drawn.width() < have.width() * 1.25 || have.width() >= record.stored->display_size.width()) {
    return;
  }
  // Capped at the picture's own size: drawn at 2400 x 1200, a picture of 2000 x 1000 is asked for
  // at 2000 x 1000.
  const QSize box = drawn.toSize().boundedTo(record.stored->display_size);
  const QImage sharper = decoded_.image(record.stored, box);
  if (!sharper.isNull()) {
    // Passing the unchanged size in points swaps the pixels alone. The transform is not reset
    // here, so the zoom the user has just made stays.
    canvasView->setImage(sharper, shown_size_);
  }
}

void LumoraWindowController::rightRotate() {
  updateTimer();
  // Angles grow counterclockwise in bottom-left coordinates, so a turn to the right is negative.
  canvasView->rotateAnimated(-std::numbers::pi / 2);
}

void LumoraWindowController::leftRotate() {
  updateTimer();
  canvasView->rotateAnimated(std::numbers::pi / 2);
}

// ---- auto-hide and pointer zones ----

void LumoraWindowController::updateTimer() {
  // Starting afresh counts the full three seconds from the latest action, not from the first.
  hideControlTimer->stop();
  hideControlTimer->start(kHideControlsSeconds, [this] { hideUIAndCursor(); });
}

void LumoraWindowController::hideUIAndCursor() {
  // Over the button bar the cursor stays visible, as the user is about to click there; the side
  // arrows are hidden either way.
  if (!isInBottomView) {
    window_->setCursor(Qt::BlankCursor);
  }
  showSideButton(true, false);
  showSideButton(false, false);
}

void LumoraWindowController::showSideButton(bool previous, bool shown) {
  HoverImageButton* b = button(previous ? "prevBtn" : "nextBtn");
  b->setVisible(shown);
  b->setToolTip(shown ? (previous ? "上一张" : "下一张") : QString());
}

void LumoraWindowController::setPanelChildrenOpacity(double opacity) {
  // The children are made transparent, not hidden: a hidden widget gets no Enter event, and
  // entering the bar is what brings the controls back.
  for (QWidget* child : {bottomStripView, static_cast<QWidget*>(btnContainerView)}) {
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect())) {
      effect->setOpacity(opacity);
    }
  }
}

void LumoraWindowController::pointerMoved(const QPointF& point) {
  // Undoes the blank cursor of hideUIAndCursor, before the slideshow check so that it happens
  // during a slideshow too.
  window_->unsetCursor();
  if (playing_) {
    showSideButton(true, false);
    showSideButton(false, false);
    return;
  }
  const double W = contentSize().width();
  // In a window 1000 wide the left arrow shows up to x = 155 and the right one beyond 845; between
  // them nothing changes here. Below a width of 310 the zones overlap and the left one wins.
  if (point.x() <= kSideZoneWidth && !isInBottomView) {
    showSideButton(true, true);
  } else if (W - point.x() < kSideZoneWidth && !isInBottomView) {
    showSideButton(false, true);
  }
}

void LumoraWindowController::pressedInWindow(const QPointF& point) {
  updateTimer();
  initialLocation = point;
}

void LumoraWindowController::draggedInWindow(const QPointF& point) {
  const QSizeF content = contentSize();
  const QRectF layer = canvasView->layerFrame();
  const bool inside_content = point.x() >= 0 && point.y() >= 0 && point.x() <= content.width() &&
                              point.y() <= content.height();
  const bool layer_fits = layer.left() >= 0 && layer.right() <= content.width() &&
                          layer.top() >= 0 && layer.bottom() <= content.height();
  // The window moves only while the pointer is inside it and the whole transformed image fits in
  // it.
  if (!inside_content || !layer_fits) {
    return;
  }
  const QRectF frame = ui::windowFrame(window_.get());
  // Both points are relative to the window, which moves along: pressed at x 100 and now at 130, it
  // shifts by 30 and the pointer is at 100 again, so steps do not add up. In bottom-left
  // coordinates topLeft() is the lower left corner, the one with the smallest x and y.
  ui::setWindowFrameOrigin(window_.get(), frame.topLeft() + (point - initialLocation));
}

QPointF LumoraWindowController::windowPoint(QObject* watched, const QPointF& local) const {
  auto* widget = qobject_cast<QWidget*>(watched);
  const QPointF in_window = widget ? widget->mapTo(window_.get(), local) : local;
  // Measured from the bottom: in a window 600 high, a point 50 below the top edge gets y = 550.
  return {in_window.x(), window_->height() - in_window.y()};
}

// Cases that return true consume the event; the others let it go on to its widget. Qt passes an
// ignored mouse event up to the parent, so one press can come through here several times, which
// merely stores the same point again.
bool LumoraWindowController::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Close:
      if (watched == window_.get()) {
        if (!closing_) {
          // The title bar's close button: closeWnd decides, and closes itself when it may.
          event->ignore();
          // Put off to the event loop, so that the question and the closing do not run inside this
          // close event. With the controller as context, the call is dropped if the controller is
          // destroyed first.
          QTimer::singleShot(0, this, [this] { closeWnd(); });
          return true;
        }
        windowClosed();
      }
      break;
    case QEvent::Resize:
      if (watched == window_.get()) {
        windowDidResize();
      }
      break;
    case QEvent::WindowStateChange:
      if (watched == window_.get() && !window_->isFullScreen() && isInFullScreen) {
        isInFullScreen = false;
        // The new size is not taken from this event; the next resize finishes the change in
        // windowDidExitFullScreen. This also covers leaving full screen through the window system
        // and not by a double click.
        exiting_full_screen_ = true;
      }
      break;
    case QEvent::MouseButtonPress:
      pressedInWindow(windowPoint(watched, static_cast<QMouseEvent*>(event)->position()));
      break;
    case QEvent::MouseButtonDblClick:
      pressedInWindow(windowPoint(watched, static_cast<QMouseEvent*>(event)->position()));
      if (watched == window_.get() || watched == canvasView) {
        toggleFullScreen();
        // Taken here: beside the picture the canvas passes it on to the window, a second toggle.
        return true;
      }
      break;
    case QEvent::MouseMove: {
      auto* move = static_cast<QMouseEvent*>(event);
      const QPointF point = windowPoint(watched, move->position());
      // Without a button this is hovering. Drags count here only when they reach the window
      // itself; those the canvas cannot use come through its window drag handler.
      if (move->buttons() == Qt::NoButton) {
        pointerMoved(point);
      } else if (watched == window_.get()) {
        draggedInWindow(point);
      }
      break;
    }
    case QEvent::NativeGesture: {
      // A touchpad's pinch: the change of magnification since its last event.
      auto* gesture = static_cast<QNativeGestureEvent*>(event);
      if (gesture->gestureType() == Qt::ZoomNativeGesture) {
        magnifyWithEvent(gesture->value());
        gesture->accept();  // or it goes on to the window, which would zoom a second time
        return true;
      }
      break;
    }
    case QEvent::Gesture: {
      // A touchscreen's pinch: the factor since its last step.
      auto* gestures = static_cast<QGestureEvent*>(event);
      if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
          magnifyWithEvent(pinch->scaleFactor() - 1.0);
        }
        gestures->accept(pinch);
        return true;
      }
      break;
    }
    case QEvent::Enter:
      if (watched == btnContainerView && !playing_) {
        // Also keeps pointerMoved from showing the side arrows and hideUIAndCursor from blanking
        // the cursor while the pointer is on the bar.
        isInBottomView = true;
        setPanelChildrenOpacity(1);
        showSideButton(true, false);
        showSideButton(false, false);
      }
      break;
    case QEvent::Leave:
      if (watched == btnContainerView && !playing_) {
        isInBottomView = false;
        // While the strip is up the panel stays visible, so the user can move from the bar to the
        // thumbnails.
        if (!bottomViewSlidedUp_) {
          setPanelChildrenOpacity(0);
        }
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void LumoraWindowController::hoverMenuItem(QAction* highlighted) {
  const std::pair<QAction*, const MenuImages*> items[] = {
      {replicateItem, &kReplicate}, {emotionItem, &kEmotion}, {saveAsItem, &kSaveAs}};
  for (const auto& [item, images] : items) {
    item->setIcon(iconOf(item == highlighted ? images->hover : images->image));
  }
}

// ---- geometry ----

QSizeF LumoraWindowController::contentSize() const {
  return window_->size();
}

QRectF LumoraWindowController::visibleScreen() const {
  // Falls back to the primary screen, and to an empty rectangle when there is none. The available
  // geometry leaves out areas the desktop reserves, such as a task bar.
  QScreen* screen =
      window_ && window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  return screen ? ui::fromQtGlobal(QRectF(screen->availableGeometry())) : QRectF();
}

void LumoraWindowController::makeWindowCenter() {
  const QRectF frame = ui::windowFrame(window_.get());
  ui::setWindowFrameOrigin(window_.get(),
                           ViewerGeometry::centredOrigin(frame.size(), visibleScreen()));
}

void LumoraWindowController::fitWindowToPicture(const QSizeF& picture) {
  const ViewerGeometry::Layout layout =
      ViewerGeometry::adjustCanvasFrame(picture, contentSize(), visibleScreen(), true);
  // Only the window's part of the layout is used here; the caller computes the canvas frame
  // afterwards, from the size the window really has.
  if (layout.window_changes) {
    ui::setWindowFrame(window_.get(), layout.window);
    unfullscreenSize = layout.window.size();
  }
}

void LumoraWindowController::adjustCanvasFrameWithIsWindowSizeShouldChange(bool change) {
  // Set before the window may change: a resize event centres the canvas by its frame's size, which
  // must be the new picture's by then.
  canvasView->setFrame(QRectF(QPointF(), shown_size_));
  if (change && !isInFullScreen) {
    fitWindowToPicture(shown_size_);
  }
  // In the window as it is now, the same frame the rules give before a change of the window.
  const ViewerGeometry::Layout layout =
      ViewerGeometry::adjustCanvasFrame(shown_size_, contentSize(), visibleScreen(), false);
  canvasView->setFrame(layout.canvas);
  // White shows through the transparent parts of a loaded picture; black lies behind the loading
  // animation.
  canvasView->setLayerBackground(isLoading() ? Qt::black : Qt::white);
  // The fitted frame is the reference for the zoom limits, so it is stored anew for each picture
  // placed.
  canvasOriginRect_ = layout.canvas;
}

void LumoraWindowController::windowDidResize() {
  layoutViews();
  if (exiting_full_screen_) {
    // Cleared before the call below, because that may resize the window again, and the second
    // resize must pass as an ordinary one.
    exiting_full_screen_ = false;
    windowDidExitFullScreen();
    return;
  }
  if (!isInFullScreen) {
    unfullscreenSize = contentSize();
  }
  const QSizeF room = isInFullScreen ? contentSize() : unfullscreenSize;
  // Only the origin moves: resizing the window recentres the picture without scaling it.
  canvasView->setFrameOrigin(ViewerGeometry::centredCanvasOrigin(canvasView->frame().size(), room));
  platform::logLine("windowDidResize===================================");
}

void LumoraWindowController::toggleFullScreen() {
  // Leaving does not clear the flag here; the WindowStateChange event does, so that each way out
  // of full screen takes the same path.
  if (isInFullScreen) {
    window_->showNormal();
    return;
  }
  // Set before the switch, so that the resize it causes does not overwrite the remembered normal
  // size with that of the full screen.
  isInFullScreen = true;
  unfullscreenSize = contentSize();
  window_->showFullScreen();
}

void LumoraWindowController::windowDidExitFullScreen() {
  unfullscreenSize = contentSize();
  const QSizeF canvas = canvasView->frame().size();
  // In full screen the user may have moved to another picture without the window being fitted to
  // it, so the restored window may not suit the canvas.
  if (ViewerGeometry::needsNormalWindowFrame(unfullscreenSize, canvas)) {
    const QRectF frame = ViewerGeometry::normalWindowFrame(
        shown_size_, window_->minimumSize(), visibleScreen(), ui::windowFrame(window_.get()));
    ui::setWindowFrame(window_.get(), frame);
    // Taken from the requested frame, so that the canvas placement below does not depend on when
    // the window system applies it.
    unfullscreenSize = frame.size();
  }
  canvasView->setFrame(
      ViewerGeometry::normalCanvasFrame(shown_size_, unfullscreenSize, visibleScreen()));
  canvasView->setFrameOrigin(
      ViewerGeometry::centredCanvasOrigin(canvasView->frame().size(), unfullscreenSize));
}

void LumoraWindowController::layoutViews() {
  const QSizeF content = contentSize();
  const double CW = content.width();
  const double CH = content.height();
  canvasView->setGeometry(0, 0, static_cast<int>(CW), static_cast<int>(CH));
  // A window lower than the two bars together would give a negative height.
  const double side_height = std::max(0.0, CH - kBarZoneHeight - ViewerGeometry::kTitleBarHeight);
  // The zones cover what the pointer rule covers: x <= 155 on the left, W - x < 155 on the right.
  leftSideView->setGeometry(
      qtFrame(QRectF(0, kBarZoneHeight, kSideZoneWidth + 1, side_height), CH));
  // In a window 1000 wide this covers pixels 846 to 999: 1000 - 846 = 154 meets the rule, while
  // pixel 845 gives 155 and does not.
  rightSideView->setGeometry(qtFrame(
      QRectF(CW - kSideZoneWidth + 1, kBarZoneHeight, kSideZoneWidth - 1, side_height), CH));
  for (SideView* side : {leftSideView, rightSideView}) {
    // Each side view must contain its arrow button; it is centred here even while hidden, so it
    // appears in the right place.
    QWidget* big = side->findChild<HoverImageButton*>();
    big->move((side->width() - big->width()) / 2, (side->height() - big->height()) / 2);
  }
  const double panel_height = kStripHeight + kBarZoneHeight;
  // The panel is 140 high, the strip in its lower 90 and the bar above it. In a window 600 high
  // its top is at 550 with the strip lowered, leaving just the bar in view, and at 460 with it
  // raised.
  bottomView->setGeometry(qtFrame(QRectF(0, bottomViewBottomConstraints, CW, panel_height), CH));
  bottomStripView->setGeometry(qtFrame(QRectF(0, 0, CW, kStripHeight), panel_height));
  if (auto* box = bottomStripView->findChild<QWidget*>("smallBtnBox")) {
    box->setGeometry(bottomStripView->rect());
    button("nextSmallBtn")->move(static_cast<int>(CW) - 24, 33);
  }
  // 32 points stay free on each side, where the small arrows lie; the width stops at 0 in a window
  // narrower than 64.
  bottomBrowserView->setGeometry(32, 5, std::max(0, static_cast<int>(CW) - 64), 80);
  const QSize bar = btnContainerView->sizeHint();
  // The bar is 40 high in a zone of 50, with 5 points free above and below. Its width comes from
  // the size hint, so it follows the buttons and their spacing.
  btnContainerView->setGeometry(
      qtFrame(QRectF((CW - bar.width()) / 2, kStripHeight + 5, bar.width(), 40), panel_height));
  if (QWidget* hud = window_->findChild<QWidget*>("hudView")) {
    hud->move(static_cast<int>(CW - hud->width()) / 2, static_cast<int>(CH - hud->height()) / 2);
  }
}

}  // namespace lumora
