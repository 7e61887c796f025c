/*
 * Checks that record() leaves both values in a file that an independent QSettings object can read
 * back, inside a configuration directory of the test's own.
 */
#include "trellis/update/upgrade_preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSettings>

#include <filesystem>

#include "platform/base/settings.h"

namespace trellis {
namespace {

TEST(UpgradePreferencesTest, RecordsPathAndMarkInTheHostApplicationsDomain) {
  const std::string config =
      testing::TempDir() + "/upgrade-preferences-" + std::to_string(getpid());
  std::filesystem::remove_all(config);
  // setPath() affects only QSettings objects constructed afterwards, so it has to come before
  // record(), which constructs its own.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config));
  const QString name =
      QString::fromStdString(platform::Settings::instance().text("hostApplicationName"));
  // The name is also the file's name, so an empty one would make the path below meaningless.
  ASSERT_FALSE(name.isEmpty());

  ASSERT_TRUE(UpgradePreferences::record("/home/u/Downloads/Zelk 126.dmg"));

  const std::string file = config + "/" + name.toStdString() + ".conf";
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  QSettings stored(QString::fromStdString(file), QSettings::IniFormat);
  EXPECT_EQ(stored.value("DmgSavePath").toString().toStdString(), "/home/u/Downloads/Zelk 126.dmg");
  EXPECT_TRUE(stored.value("IsUpgrading").toBool());
}

}  // namespace
}  // namespace trellis
