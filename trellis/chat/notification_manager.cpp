/*
 * Sorts records by kind into three popup slots and plays one shared chime. A slot's controller is
 * made by its first record and then reused, so a newer record takes over the popup of an older
 * one. The chime is decided apart from the popups, by kind and by the audio setting.
 */
#include "trellis/chat/notification_manager.h"

#include "platform/base/log.h"
#include "trellis/chat/audio_player.h"
#include "trellis/chat/notification_wnd_controller.h"

namespace trellis {

NotificationManager& NotificationManager::getInstance() {
  // Lives until the process ends, like its popups.
  static NotificationManager* instance = new NotificationManager;
  return *instance;
}

NotificationManager::NotificationManager() = default;
NotificationManager::~NotificationManager() = default;

void NotificationManager::showMsg(const NotifyInfo& info, NotificationObserver* observer) {
  const int32_t kind = info.notify_type_();
  platform::logf("[Notification] ShowMsg: info type is %d, content is %s", kind,
                 info.str_content_().c_str());
  // Stays null for kinds outside 1 to 7, which are logged but shown nowhere.
  std::unique_ptr<NotificationWndController>* slot = nullptr;
  if (kind >= 1 && kind <= 5) {
    platform::logf("[Notification] ShowMsg: show affair wnd");
    slot = &affair_;
  } else if (kind == 6) {
    platform::logf("[Notification] ShowMsg:show fornum wnd");
    slot = &forum_;
  } else if (kind == 7) {
    slot = &yun_msg_;
  }
  if (slot) {
    // The controller is set up with the kind of its first record only: if kind 2 comes before 5,
    // the slot keeps its setup for 2.
    if (!*slot) {
      *slot = std::make_unique<NotificationWndController>();
      (*slot)->initWithType(kind);
    }
    (*slot)->showMsg(info, observer);
  }
  playAudioPlayer(kind);
}

void NotificationManager::onSetReadMid(const std::string& key, const std::string& mid) {
  if (!yun_msg_) {
    platform::logf("!!!onSetReadMid vokko notification panel is nil!");
    return;
  }
  yun_msg_->onSetReadMid(key, mid);
}

void NotificationManager::setAudioEnabled(bool enabled) {
  audioEnabled_ = enabled;
}

void NotificationManager::playAudioPlayer(int32_t kind) {
  if (kind < 1 || kind > 7 || !audioEnabled_) {
    return;
  }
  // Made on the first chime that is allowed, so no sound is loaded while audio is off.
  if (!audio_player_) {
    audio_player_ = std::make_unique<AudioPlayer>();
    audio_player_->initWithAudioName("warm.wav");
  }
  audio_player_->play();
}

void NotificationManager::closeAllWnd() {
  for (const auto* slot : {&affair_, &forum_, &yun_msg_}) {
    if (*slot) {
      (*slot)->close();
    }
  }
}

}  // namespace trellis
