#pragma once

#include <QRectF>

#include <cstdint>

#include "trellis/ui/widgets/mouse_observer.h"
#include "trellis/userpanel/user_panel_section.h"

namespace trellis {

class CustomButton;
class CustomLabel;
class ImageButton;
class OperiateButton;

// System entries: feedback, the default browser (disabled once the browser is the default) and
// about, with the running version, its copy button and the new-version tag.
class UserPanelSystemView : public UserPanelSection, public MouseObserver {
  Q_OBJECT

 public:
  static constexpr int kVersionFontSize = 12;

  explicit UserPanelSystemView(const QRectF& frame, QWidget* parent);

  // Puts the browser's version on the clipboard and reports it.
  void copyVersion();

  CustomButton* btnSetDefault() const { return btnSetDefault_; }
  CustomLabel* setDefaultLabel() const { return SetDefaultLabel_; }
  CustomLabel* curVersionLabel() const { return CurVersionLabel_; }
  ImageButton* copyBtn() const { return CopyBtn_; }
  OperiateButton* versionTipBtn() const { return VersionTipBtn_; }

  // UserPanelSection:
  void setUserData(const UserData& data) override;

  // MouseObserver (the about row): the copy button turns white with the row.
  void OnMouseChanged(int32_t state) override;

 private:
  CustomButton* addRow(double y, int32_t command);
  void addAboutContent(CustomButton* row);

  CustomButton* btnSetDefault_ = nullptr;
  CustomLabel* SetDefaultLabel_ = nullptr;
  CustomLabel* AboutLabel_ = nullptr;
  CustomLabel* CurVersionLabel_ = nullptr;
  QRectF CurVersionLabelFrame_;
  ImageButton* CopyBtn_ = nullptr;
  OperiateButton* VersionTipBtn_ = nullptr;
  bool has_new_version_ = false;
};

}  // namespace trellis
