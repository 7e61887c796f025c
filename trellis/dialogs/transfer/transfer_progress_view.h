#pragma once

#include <cstdint>

#include "platform/ui/view.h"

namespace trellis {

// The progress ring of a transfer tip: a pale disc under the tip's icon, a ring around it and
// the arc of the share done, clockwise from the top, in the colours of downloads (type 1) or
// uploads (type 2). Nothing is drawn before any progress.
class TransferProgressView : public ui::View {
  Q_OBJECT

 public:
  using ui::View::View;

  int32_t type() const { return type_; }
  void setType(int32_t type);
  // The share done, from 0 to 1.
  double process() const { return process_; }
  void setProcess(double process);

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t type_ = 0;
  double process_ = 0;
};

}  // namespace trellis
