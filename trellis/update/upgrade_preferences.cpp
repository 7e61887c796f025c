#include "trellis/update/upgrade_preferences.h"

#include <QSettings>
#include <QString>

#include "platform/base/settings.h"

namespace trellis {

bool UpgradePreferences::record(const std::string& dmg_save_path) {
  QSettings preferences(
      QSettings::NativeFormat, QSettings::UserScope,
      QString::fromStdString(platform::Settings::instance().text("hostApplicationName")));
  preferences.setValue("DmgSavePath", QString::fromStdString(dmg_save_path));
  preferences.setValue("IsUpgrading", true);
  // The application ends right after: the values must be on disk now.
  preferences.sync();
  return preferences.status() == QSettings::NoError;
}

}  // namespace trellis
