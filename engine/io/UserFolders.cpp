/*
 * Resolves a user folder by trying sources in turn: an environment variable, then a line of
 * user-dirs.dirs, then a default name under the home folder. UserDir runs that chain, and the two
 * public functions differ only in the variable and default they hand it. Nothing is cached, so a
 * changed environment or file shows at the next call.
 */
#include "engine/io/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/io/DataPaths.h"

namespace engine::io {
namespace fs = std::filesystem;
namespace {

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  return (ec ? fs::path("/tmp") : tmp).string();
}

// The value of `key` in user-dirs.dirs: KEY="$HOME/sub" or KEY="/absolute"; empty
// when absent or of another shape.
std::string FromUserDirsFile(const std::string& key) {
  std::ifstream in(fs::path(ConfigHome()) / "user-dirs.dirs");
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') continue;
    // The first test guards the second: once the key has matched, i + key.size() lies within the
    // line, so compare cannot throw out_of_range.
    if (line.compare(i, key.size(), key) != 0 || line.compare(i + key.size(), 2, "=\"") != 0) continue;
    std::size_t start = i + key.size() + 2;
    std::size_t end = line.find('"', start);
    if (end == std::string::npos) continue;
    std::string value = line.substr(start, end - start);
    // "$HOME" and "$HOME/Art" are expanded; "$HOMEWORK" is not, and is then skipped because it
    // does not start with a slash.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
      value = Home() + value.substr(5);
    else if (value.empty() || value[0] != '/')
      continue;
    found = value;  // the last line wins, as a shell would read the file
  }
  return found;
}

std::string UserDir(const char* variable, const char* fallback) {
  if (const char* v = std::getenv(variable); v && *v && fs::path(v).is_absolute()) return v;
  std::string fromFile = FromUserDirsFile(variable);
  if (!fromFile.empty()) return fs::path(fromFile).lexically_normal().string();
  return (fs::path(Home()) / fallback).string();
}

}  // namespace

std::string PicturesDir() { return UserDir("XDG_PICTURES_DIR", "Pictures"); }
std::string VideosDir() { return UserDir("XDG_VIDEOS_DIR", "Videos"); }

}  // namespace engine::io
