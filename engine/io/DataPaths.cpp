/*
 * Finds the base folders from the environment and tests whether one path lies inside another. The
 * app folders are built on the base folders, so a changed variable moves both. Nothing here
 * creates a folder.
 */
#include "engine/io/DataPaths.h"

#include <cstdlib>
#include <filesystem>

namespace engine::io {
namespace fs = std::filesystem;
namespace {

std::string Base(const char* variable, const char* underHome) {
  // A variable that is set but empty counts as unset.
  if (const char* v = std::getenv(variable); v && *v && fs::path(v).is_absolute()) return v;
  if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / underHome).string();
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  // underHome is not appended here, so without a home the config, data and state folders are all
  // the same one.
  return (ec ? fs::path("/tmp") : tmp).string();
}

constexpr const char* kAppFolder = "strideon";

// Relative paths start from the current directory. An empty result means no absolute path could be
// formed, which IsUnder answers with false.
fs::path Normal(const std::string& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) return {};
  fs::path canon = fs::weakly_canonical(abs, ec);
  if (ec) return abs.lexically_normal();
  return canon.lexically_normal();
}

}  // namespace

std::string ConfigHome() { return Base("XDG_CONFIG_HOME", ".config"); }
std::string DataHome() { return Base("XDG_DATA_HOME", ".local/share"); }
std::string StateHome() { return Base("XDG_STATE_HOME", ".local/state"); }

std::string AppConfigDir() { return (fs::path(ConfigHome()) / kAppFolder).string(); }
std::string AppDataDir() { return (fs::path(DataHome()) / kAppFolder).string(); }
std::string AppStateDir() { return (fs::path(StateHome()) / kAppFolder).string(); }

bool IsUnder(const std::string& root, const std::string& path) {
  if (root.empty() || path.empty()) return false;
  fs::path r = Normal(root);
  fs::path p = Normal(path);
  if (r.empty() || p.empty()) return false;
  auto ri = r.begin(), pi = p.begin();
  for (; ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // a trailing separator of the root
    // Whole components are compared, so "/a/bc" is not under "/a/b" although the text begins
    // alike.
    if (pi == p.end() || *ri != *pi) return false;
  }
  // Equal paths leave no component over and give false.
  for (; pi != p.end(); ++pi)
    if (!pi->empty()) return true;
  return false;
}

}  // namespace engine::io
