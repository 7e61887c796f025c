#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trellis/chat/notification_presenter.h"

namespace trellis {

class AudioPlayer;
class NotificationWndController;

// Shows notification records in three popup slots (chat messages; tasks, calendar, news and
// system notices; group notices) and plays the chime. Main thread.
class NotificationManager : public NotificationPresenter {
 public:
  static NotificationManager& getInstance();

  NotificationManager();
  ~NotificationManager() override;
  NotificationManager(const NotificationManager&) = delete;
  NotificationManager& operator=(const NotificationManager&) = delete;

  // NotificationPresenter:
  void showMsg(const NotifyInfo& info, NotificationObserver* observer) override;
  void onSetReadMid(const std::string& key, const std::string& mid) override;
  void setAudioEnabled(bool enabled) override;

  bool audioEnabled() const { return audioEnabled_; }
  void playAudioPlayer(int32_t kind);
  void closeAllWnd();

  // The slots, null until their first record.
  NotificationWndController* affairWndController_() const { return affair_.get(); }
  NotificationWndController* forumWndController_() const { return forum_.get(); }
  NotificationWndController* yunMsgWndController_() const { return yun_msg_.get(); }
  AudioPlayer* audioPlayer_() const { return audio_player_.get(); }

 private:
  std::unique_ptr<NotificationWndController> affair_;
  std::unique_ptr<NotificationWndController> forum_;
  std::unique_ptr<NotificationWndController> yun_msg_;
  std::unique_ptr<AudioPlayer> audio_player_;
  bool audioEnabled_ = false;
};

}  // namespace trellis
