#pragma once

#include <QAccessibleWidget>

namespace trellis {

class AccessibleControl;

// Presents a self-drawn control (a widget that is an AccessibleControl) to assistive technology
// with its own role, title, checked state and press action.
class AccessibleControlAdaptor : public QAccessibleWidget {
 public:
  AccessibleControlAdaptor(QWidget* widget, AccessibleControl* control);

  // Makes Qt build an adaptor for every AccessibleControl widget; safe to call repeatedly.
  static void install();

  // QAccessibleWidget:
  QString text(QAccessible::Text type) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& action_name) override;

 private:
  AccessibleControl* control_;
};

}  // namespace trellis
