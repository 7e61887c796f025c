/*
 * Builds settings through fromOverrides() instead of instance(), so the results do not depend on
 * the TRELLIS_SETTINGS file.
 */
#include "platform/base/settings.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SettingsTest, DefaultsUseTheReservedDomainAndOverridesReplaceThem) {
  const Settings defaults = Settings::fromOverrides(Json::object());
  for (const char* key : {"kMainSiteHost", "kUserApiHost", "kTeamSiteHost", "kCloudApiHost"}) {
    EXPECT_NE(defaults.text(key).find(".example"), std::string::npos) << key;
  }
  EXPECT_GT(defaults.number("kRequestTimeout"), 0);

  const Settings overridden = Settings::fromOverrides(
      Json{{"kUserApiHost", "http://127.0.0.1:8080"}, {"kRequestTimeout", 2}});
  EXPECT_EQ(overridden.text("kUserApiHost"), "http://127.0.0.1:8080");
  EXPECT_EQ(overridden.number("kRequestTimeout"), 2);
  // Overrides replace single keys, so a key they do not name keeps its default.
  EXPECT_EQ(overridden.text("kMainSiteHost"), defaults.text("kMainSiteHost"));
}

TEST(SettingsTest, MissingKeysAndWrongKindsReadAsEmpty) {
  // The override is stored without a check of its kind, so the text "soon" displaces the default
  // 30 and number() then reads 0, not 30.
  const Settings settings = Settings::fromOverrides(Json{{"kRequestTimeout", "soon"}});
  EXPECT_EQ(settings.text("no such key"), "");
  EXPECT_EQ(settings.number("kRequestTimeout"), 0);
  EXPECT_FALSE(settings.flag("no such key"));
}

}  // namespace
}  // namespace platform
