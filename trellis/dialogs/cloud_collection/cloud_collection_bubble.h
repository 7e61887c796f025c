#pragma once

#include <cstdint>
#include <string>

#include "trellis/ui/base_window.h"

namespace trellis {

class CloudCollectionView;

// The cloud collection bubble's window: borderless, 220 points wide, closed as soon as the user
// turns to something else.
class CloudCollectionBubble : public BaseWindow {
  Q_OBJECT

 public:
  explicit CloudCollectionBubble(const QRectF& content_rect);

  CloudCollectionView* cloudCollectionView() const;

  void updateData(const std::string& url,
                  int32_t pic_count,
                  int32_t video_count,
                  int32_t audio_count,
                  int32_t custom_count,
                  int32_t magnet_count);

  // BaseWindow:
  void windowDidResignKey(QWidget* window) override;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
