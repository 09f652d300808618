/*
 * Points the home and XDG variables at folders under one new temporary root, which is deleted at
 * normal process exit.
 */
#include "tests/support/UserFolders.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine::test {
namespace {

std::filesystem::path& Root() {
  static std::filesystem::path root;
  return root;
}

void RemoveRoot() {
  std::error_code ec;
  if (!Root().empty()) std::filesystem::remove_all(Root(), ec);
}

}  // namespace

void RedirectUserFolders() {
  namespace fs = std::filesystem;
  // A second call keeps the existing root.
  if (!Root().empty()) return;
  std::string pattern = (fs::temp_directory_path() / "strideon-user-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (!::mkdtemp(pattern.data())) {
    std::perror("cannot make a temporary folder for the tests' user folders");
    std::exit(1);
  }
  Root() = pattern;
  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {
      {"HOME", "home"},
      {"XDG_CONFIG_HOME", "config"},
      {"XDG_DATA_HOME", "data"},
      {"XDG_STATE_HOME", "state"},
      {"XDG_CACHE_HOME", "cache"},
      {"XDG_PICTURES_DIR", "pictures"},
      {"XDG_VIDEOS_DIR", "videos"},
  };
  for (const auto& f : folders) {
    fs::path dir = Root() / f.folder;
    fs::create_directories(dir);
    ::setenv(f.variable, dir.c_str(), 1);
  }
  // Registered after Root()'s static path was constructed; exit handlers run in reverse order, so
  // the path still exists when RemoveRoot reads it.
  std::atexit(RemoveRoot);
}

const std::filesystem::path& UserFoldersRoot() { return Root(); }

}  // namespace engine::test
