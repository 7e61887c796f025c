/*
 * Gives a panel band hooks that do nothing until a band overrides them, and builds row labels that
 * take their colour from the row's pointer state.
 */
#include "trellis/userpanel/user_panel_section.h"

#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_label.h"

namespace trellis {

UserPanelSection::UserPanelSection(const QRectF& frame, QWidget* parent)
    : ui::View(frame, parent) {}

void UserPanelSection::setUserData(const UserData&) {}

void UserPanelSection::startOver() {}

CustomLabel* UserPanelSection::addRowLabel(CustomButton* row,
                                           const QRectF& frame,
                                           const QString& text,
                                           int font_size,
                                           const QColor& normal) {
  // The row is the parent, so Qt deletes the label with it; the returned pointer is for later
  // changes, not for ownership.
  auto* label = new CustomLabel(frame, font_size, false, row);
  label->setText(text);
  label->setTitleColor(normal, Qt::white, Qt::white);
  label->setIsAuto(false);
  row->addMouseObserver(label);
  return label;
}

}  // namespace trellis
