#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>

#include <cstdint>

#include "platform/ui/view.h"

namespace trellis {

class CustomButton;
class CustomLabel;
class UserData;

// One band of the user panel. Every entry of a band reports its command through
// `commandChosen`; the panel sends it to the host and closes.
class UserPanelSection : public ui::View {
  Q_OBJECT

 public:
  explicit UserPanelSection(const QRectF& frame, QWidget* parent);

  // The request's data, shown by the band.
  virtual void setUserData(const UserData& data);
  // Back to the state of a new band, before a panel shown again takes a new request's data.
  // Base: nothing.
  virtual void startOver();

 signals:
  void commandChosen(int32_t command);

 protected:
  // Makes every `signal` of `sender` choose `command`.
  template <typename Sender, typename Signal>
  void sendsCommand(Sender* sender, Signal signal, int32_t command) {
    connect(sender, signal, this, [this, command] { emit commandChosen(command); });
  }

  // A label of `row` that follows the row's pointer state: `normal` colour, white when hot.
  static CustomLabel* addRowLabel(CustomButton* row,
                                  const QRectF& frame,
                                  const QString& text,
                                  int font_size,
                                  const QColor& normal);
};

}  // namespace trellis
