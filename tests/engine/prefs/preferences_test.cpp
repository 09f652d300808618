#include <gtest/gtest.h>

#include <fstream>

#include "engine/prefs/Preferences.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class PreferencesTest : public test::EngineFixture {};

TEST_F(PreferencesTest, ValuesSurviveASaveAndReload) {
  Preferences::SetString("controls", "{\"a\":1}");
  Preferences::SetInt("introSeen", 1);
  Preferences::SetFloat("volume", 0.25f);
  ASSERT_TRUE(Preferences::Save());
  std::string path = Preferences::Path();
  Preferences::SetPath(path);  // forget the cache
  EXPECT_EQ(Preferences::GetString("controls"), "{\"a\":1}");
  EXPECT_EQ(Preferences::GetInt("introSeen"), 1);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PreferencesTest, AnUnreadableFileCountsAsEmpty) {
  std::string path = (TempDir() / "broken.json").string();
  std::ofstream(path) << "{not json";
  Preferences::SetPath(path);
  EXPECT_FALSE(Preferences::HasKey("x"));
  Preferences::SetInt("x", 2);
  EXPECT_TRUE(Preferences::Save());
  Preferences::SetPath(path);
  EXPECT_EQ(Preferences::GetInt("x"), 2);
}
