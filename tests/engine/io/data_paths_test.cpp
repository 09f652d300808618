/*
 * Checks which folders the io functions choose from HOME and the XDG variables, and which paths
 * io::IsUnder takes as inside a root. The environment belongs to the whole process, so the tests
 * change it through EnvVar objects, which put the old values back in reverse order at the end of
 * their scope. IsUnder is tried first on plain path text, then on real folders with a symbolic
 * link.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/DataPaths.h"
#include "tests/support/EngineFixture.h"

namespace engine::test {
namespace {

// Sets an environment variable for the length of a test.
class EnvVar {
 public:
  // A null value unsets the variable, which differs from setting it to "".
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::string old_;
  // Tells a variable that was set but empty from one that was not set at all, since old_ is empty
  // for both.
  bool had_ = false;
};

TEST(DataPaths, XdgVariablesWinAndHomeIsTheFallback) {
  EnvVar home("HOME", "/home/someone");
  {
    // These last only to the end of the inner block, so the second half starts from the original
    // values again.
    EnvVar c("XDG_CONFIG_HOME", "/x/config"), d("XDG_DATA_HOME", "/x/data"), s("XDG_STATE_HOME", "/x/state");
    EXPECT_EQ(io::AppConfigDir(), "/x/config/strideon");
    EXPECT_EQ(io::AppDataDir(), "/x/data/strideon");
    EXPECT_EQ(io::AppStateDir(), "/x/state/strideon");
  }
  // Unset, empty and relative values fall back to the home folder.
  EnvVar c("XDG_CONFIG_HOME", nullptr), d("XDG_DATA_HOME", ""), s("XDG_STATE_HOME", "relative/state");
  EXPECT_EQ(io::ConfigHome(), "/home/someone/.config");
  EXPECT_EQ(io::DataHome(), "/home/someone/.local/share");
  EXPECT_EQ(io::StateHome(), "/home/someone/.local/state");
}

TEST(DataPaths, WithoutAHomeTheTemporaryFolderIsUsed) {
  EnvVar home("HOME", nullptr), d("XDG_DATA_HOME", nullptr);
  // Compared with the standard library's answer instead of a fixed path, as TMPDIR can move the
  // temporary folder.
  EXPECT_EQ(std::filesystem::path(io::DataHome()), std::filesystem::temp_directory_path());
}

TEST(DataPaths, IsUnderAcceptsOnlyPathsInsideTheRoot) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"/data/strideon/save", true},
      {"/data/strideon/a/b/../c", true},
      {"/data/strideon//x", true},
      {"/data/strideon", false},
      {"/data/strideon/", false},
      {"/data/strideon/../other", false},
      {"/data/strideon/a/../../strideon2/x", false},
      {"/data/strideon2/x", false},
      {"/etc/passwd", false},
      {"", false},
  };
  // Dots are resolved before comparing, and whole components count: "a/../../strideon2/x" becomes
  // /data/strideon2/x, which shares the root's leading text but lies outside. The root itself is
  // not inside.
  for (const Case& c : cases) EXPECT_EQ(io::IsUnder("/data/strideon", c.path), c.inside) << c.path;
  EXPECT_FALSE(io::IsUnder("", "/data/strideon/save"));
}

class DataPathLinks : public EngineFixture {};

TEST_F(DataPathLinks, ASymbolicLinkOutOfTheRootIsOutside) {
  auto root = TempDir() / "root";
  std::filesystem::create_directories(root);
  std::filesystem::create_directories(TempDir() / "elsewhere");
  std::filesystem::create_directory_symlink(TempDir() / "elsewhere", root / "link");
  // By its text this path is inside; only following the link shows that it leads to "elsewhere".
  // Neither "file" exists, so the answer must not depend on the last component being there.
  EXPECT_FALSE(io::IsUnder(root.string(), (root / "link" / "file").string()));
  EXPECT_TRUE(io::IsUnder(root.string(), (root / "file").string()));
}

}  // namespace
}  // namespace engine::test
