#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <string>

#include "trellis/ui/widgets/hover_menu_holder.h"
#include "trellis/ui/widgets/menu_observer.h"
#include "trellis/ui/widgets/push_button.h"

namespace trellis {

class OneMenu;

// The text-and-icon button of the user panel and the cloud collection bubble: a white or
// blue-gradient rounded background, an optional grey border, a centred title and a centred
// state image; or, in whole-image mode, the state image as the whole button. It can open a
// hover menu while the pointer is over it. The action (`clicked`) fires on release.
class OperiateButton : public PushButton, public MenuObserver, public HoverMenuHolder {
  Q_OBJECT

 public:
  explicit OperiateButton(const QRectF& frame, QWidget* parent = nullptr);
  OperiateButton(const QRectF& frame, double title_font_size, QWidget* parent = nullptr);
  ~OperiateButton() override;

  // Whole-image mode: the state images are the whole button.
  void setBackgroundImage(const std::string& normal,
                          const std::string& hover,
                          const std::string& press);
  // Leaves whole-image mode: the state images are drawn centred over the background.
  void setButtonImage(const std::string& normal,
                      const std::string& hover,
                      const std::string& press);
  void setDisableImage(const std::string& name);
  void setTitleColor(const QColor& normal, const QColor& hover, const QColor& press);
  void setEnableState(bool enabled);
  bool isBgImage() const { return is_bg_image_; }
  // The whole-image mode image shown now (empty outside that mode).
  const std::string& backgroundImageName() const { return bg_image_name_; }

  double radius() const { return radius_; }
  void setRadius(double radius);
  double titleFontSize() const { return titleFontSize_; }
  void setTitleFontSize(double size);
  // Draws the hot background also in state 0.
  bool isBackgroundAlwaysHot() const { return isBackgroundAlwaysHot_; }
  void setIsBackgroundAlwaysHot(bool always_hot);

  bool isMouseInButton() const { return isMouseInButton_; }

  // PushButton:
  void setButtonState(int32_t state) override;

  // MenuObserver:
  void OnMenuExited(int64_t index) override;

  // AccessibleControl:
  QString accessibleTitle() const override;

 signals:
  // The enter action, sent whenever the pointer enters.
  void entered();

 protected:
  // ui::TrackingArea::Owner:
  void mouseEntered(const ui::PointerEvent& event) override;
  void mouseExited(const ui::PointerEvent& event) override;

  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Picks the whole-image mode image for the state (the disabled one while disabled).
  void setButtonBgImage();
  const std::string& stateImageName() const;
  QColor titleColor() const;

  bool is_bg_image_ = false;
  std::string normalImageName_;
  std::string hoverImageName_;
  std::string pressImageName_;
  std::string disableImageName_;
  std::string bg_image_name_;
  QColor normalTitleColor_ = Qt::black;
  QColor hoverTitleColor_ = Qt::white;
  QColor pressTitleColor_ = Qt::white;
  bool isMouseInButton_ = false;
  bool isBackgroundAlwaysHot_ = false;
  double radius_ = 0;
  double titleFontSize_ = 12.0;
};

}  // namespace trellis
