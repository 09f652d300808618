// The tests' own user folders: nothing a test runs reaches the player's log, preferences or saves.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Executable.h"
#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/UserFolders.h"

namespace {

namespace fs = std::filesystem;

// Compares path text only, so neither path has to exist and symbolic links are not followed.
// Against /tmp/a, the file /tmp/a/x gives "x" and is inside, while /tmp/b gives "../b" and is not.
// An absolute file against an empty folder gives an empty result, which counts as outside.
bool Inside(const fs::path& file, const fs::path& folder) {
  auto rel = fs::path(file).lexically_normal().lexically_relative(fs::path(folder).lexically_normal());
  return !rel.empty() && *rel.begin() != "..";
}

// The player's real home, from the password database rather than the environment.
fs::path RealHome() {
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? fs::path(pw->pw_dir) : fs::path();
}

// The default value stands for a file that cannot be read by stat, so a file missing both before
// and after counts as unchanged.
struct Stamp {
  bool exists = false;
  off_t size = 0;
  timespec modified{};
};
Stamp StampOf(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  return {true, st.st_size, st.st_mtim};
}
// Nanoseconds are compared too, so a rewrite of the same length within the same second still shows
// where the filesystem records it.
bool operator==(const Stamp& a, const Stamp& b) {
  return a.exists == b.exists && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

TEST(UserFolders, TheLogAndThePreferencesOfATestAreInItsOwnTemporaryFolder) {
  const fs::path root = engine::test::UserFoldersRoot();
  ASSERT_FALSE(root.empty());
  for (const std::string& file : {engine::Log::DefaultFilePath(), engine::Preferences::DefaultPath(),
                                   engine::io::AppDataDir(), engine::io::AppConfigDir(), engine::io::AppStateDir()}) {
    EXPECT_TRUE(Inside(file, root)) << file << " is not under " << root;
    // If no home was found, RealHome is empty and this check passes.
    EXPECT_FALSE(Inside(file, RealHome())) << file;
  }
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
    const char* value = std::getenv(variable);
    // Stops the test before a null pointer would be turned into a path below.
    ASSERT_NE(value, nullptr) << variable;
    EXPECT_TRUE(Inside(value, root)) << variable << "=" << value;
  }
}

// The game run by a test writes its log into the test's folder and leaves the player's alone.
TEST(UserFolders, AGameStartedByATestInheritsThem) {
  // Spelled out from the real home, because the engine's own path functions answer with the
  // redirected folders in this process.
  const fs::path realLog = RealHome() / ".local/state/strideon/strideon.log";
  const fs::path realPrefs = RealHome() / ".config/strideon/preferences.json";
  // Both stamps must be taken before the game starts, or a write by it would go unnoticed.
  const Stamp logBefore = StampOf(realLog), prefsBefore = StampOf(realPrefs);
  const fs::path exe = engine::ExecutableDir() / "strideon";
  // The child gets this process's environment minus the two display variables. The single quotes
  // keep a build path with spaces in one piece.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + exe.string() +
                          "' --headless --scene Game --frames 2 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_TRUE(fs::exists(fs::path(std::getenv("XDG_STATE_HOME")) / "strideon/strideon.log"));
  EXPECT_TRUE(StampOf(realLog) == logBefore) << realLog << " was written";
  EXPECT_TRUE(StampOf(realPrefs) == prefsBefore) << realPrefs << " was written";
}

}  // namespace
