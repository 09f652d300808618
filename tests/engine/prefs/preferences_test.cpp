/*
 * Checks that settings written to a file come back after a reload, and that a file which is
 * broken, or is not a regular file, reads as holding no keys. The settings are static state, so
 * SetPath does double duty: it picks the file and drops what was cached, and calling it again with
 * the same path makes the next getter read from disk.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include <gtest/gtest.h>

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
  // Without this second SetPath the 2 could come from the cache and prove nothing about the file.
  Preferences::SetPath(path);
  EXPECT_EQ(Preferences::GetInt("x"), 2);
}

// A pipe or a device under the file's name counts as unreadable at once, and the next
// save puts a file in its place.
TEST_F(PreferencesTest, APipeOrDeviceUnderTheNameCountsAsEmptyWithoutWaiting) {
  const std::string pipe = (TempDir() / "pipe.json").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string device = (TempDir() / "device.json").string();
  // /dev/zero never reaches end of file, so a loader that read to the end would never return.
  std::filesystem::create_symlink("/dev/zero", device);
  for (const std::string& path : {pipe, device}) {
    SCOPED_TRACE(path);
    Preferences::SetPath(path);
    // Opening a pipe that has no writer can block for good, so the load runs on its own thread and
    // the test waits 5 seconds at most.
    auto has = std::async(std::launch::async, [] { return Preferences::HasKey("x"); });
    if (has.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
      has.wait();
      FAIL() << "the load waited on " << path;
    }
    EXPECT_FALSE(has.get());
  }
  Preferences::SetPath(pipe);
  Preferences::SetInt("x", 3);
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetPath(pipe);
  EXPECT_EQ(Preferences::GetInt("x"), 3);
}
