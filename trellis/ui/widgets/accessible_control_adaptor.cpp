/*
 * Answers Qt's accessibility queries for self-drawn widgets by adding what the widget says through
 * AccessibleControl to the answers of QAccessibleWidget. Once install() has run, Qt passes objects
 * to adaptorFor(), which declines with null those that are not both a control and a widget. The
 * remaining methods ask the control at each call, so they report its current title, check and
 * enabled state.
 */
#include "trellis/ui/widgets/accessible_control_adaptor.h"

#include <QWidget>

#include "trellis/ui/widgets/accessible_control.h"

namespace trellis {
namespace {

QAccessibleInterface* adaptorFor(const QString& /*class_name*/, QObject* object) {
  auto* control = dynamic_cast<AccessibleControl*>(object);
  if (!control || !object->isWidgetType()) {
    return nullptr;
  }
  return new AccessibleControlAdaptor(static_cast<QWidget*>(object), control);
}

}  // namespace

AccessibleControlAdaptor::AccessibleControlAdaptor(QWidget* widget, AccessibleControl* control)
    : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}

void AccessibleControlAdaptor::install() {
  // The static's initialiser runs on the first call alone, so later calls do not register the
  // factory again.
  static const bool installed = [] {
    QAccessible::installFactory(adaptorFor);
    return true;
  }();
  (void)installed;
}

QString AccessibleControlAdaptor::text(QAccessible::Text type) const {
  // A name given through setAccessibleName() goes before the control's own title.
  if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
    return control_->accessibleTitle();
  }
  return QAccessibleWidget::text(type);
}

QAccessible::State AccessibleControlAdaptor::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (const auto checked = control_->accessibleChecked()) {
    state.checkable = true;
    state.checked = *checked;
  }
  return state;
}

QStringList AccessibleControlAdaptor::actionNames() const {
  QStringList names = QAccessibleWidget::actionNames();
  if (control_->isAccessiblePressable() && widget()->isEnabled()) {
    names.prepend(pressAction());
  }
  return names;
}

void AccessibleControlAdaptor::doAction(const QString& action_name) {
  // Checked again here because the widget may have been disabled after the client read
  // actionNames().
  if (action_name == pressAction() && control_->isAccessiblePressable() && widget()->isEnabled()) {
    control_->accessiblePress();
    return;
  }
  QAccessibleWidget::doAction(action_name);
}

}  // namespace trellis
