#pragma once

#include <QAccessible>
#include <QString>

#include <optional>

namespace trellis {

// What a self-drawn control tells assistive technology about itself; the kit's controls
// implement it and AccessibleControlAdaptor presents them.
class AccessibleControl {
 public:
  virtual QAccessible::Role accessibleRole() const = 0;
  // The control's title, or the name of its image when it shows only a picture.
  virtual QString accessibleTitle() const = 0;
  // Whether a check box is ticked; none for controls that are not checkable.
  virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }
  // Controls that act on a click offer assistive technology the same as a press action.
  virtual bool isAccessiblePressable() const { return false; }
  virtual void accessiblePress() {}

 protected:
  ~AccessibleControl() = default;
};

}  // namespace trellis
