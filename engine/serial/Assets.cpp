/*
 * Finds the game's data folder and turns names and relative paths into files inside it. Reads go
 * through Path, which asks Root for the folder on each call and throws if the result lies outside
 * it. Root tries the folder given to SetRoot, then the environment variable, then a lookup beside
 * the executable whose result is kept. Scene and template names get a stricter check, because each
 * becomes one file name in a fixed subfolder.
 */
#include "engine/serial/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Executable.h"
#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string& RootOverride() {
  static std::string r;
  return r;
}

// The error code makes a missing or unreadable folder count as false instead of throwing.
bool IsAssetsFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "scenes", ec);
}

// Text of a name for an error message: control bytes escaped, long names cut.
std::string Shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text.substr(0, 80)) out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  return "'" + out + (text.size() > 80 ? "...'" : "'");
}

}  // namespace

fs::path Assets::Find(const fs::path& exeDir, const char* env) {
  // A set variable decides alone: a wrong one is an error, not a reason to fall back to the
  // executable's folder.
  if (env && *env) {
    if (!IsAssetsFolder(env))
      throw Error(std::string("STRIDEON_ASSETS names ") + Shown(env) + ", which is not an assets folder (no scenes/ in it)");
    return fs::absolute(env).lexically_normal();
  }
  if (exeDir.empty()) throw Error("no assets folder: the executable's folder is unknown; set STRIDEON_ASSETS");
  // For /opt/game/build this tries /opt/game/build/assets, then /opt/game/assets.
  for (const fs::path& candidate : {exeDir / "assets", exeDir.parent_path() / "assets"})
    if (IsAssetsFolder(candidate)) return candidate.lexically_normal();
  throw Error("no assets folder beside " + exeDir.string() + " or one level up; set STRIDEON_ASSETS to the folder");
}

std::string Assets::Root() {
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("STRIDEON_ASSETS"); env && *env) return Find({}, env).string();
  // The executable does not move while it runs: look once.
  static const fs::path found = [] {
    try {
      return Find(ExecutableDir(), nullptr);
    } catch (const Error&) {
      return fs::path();
    }
  }();
  if (found.empty()) Find(ExecutableDir(), nullptr);  // throws with where it looked
  return found.string();
}

void Assets::SetRoot(const std::string& dir) { RootOverride() = dir; }

std::string Assets::Path(const std::string& rel) {
  const fs::path root = fs::path(Root()).lexically_normal();
  // Joining an absolute rel drops root, and normalising folds dots: with root /g/assets, "../x"
  // becomes /g/x, which the check below refuses.
  const fs::path full = (root / rel).lexically_normal();
  // The system ends a path at its first NUL, so the file opened would not be the one checked.
  if (rel.find('\0') != std::string::npos || !io::IsUnder(root.string(), full.string()))
    throw Error("asset path " + Shown(rel) + " leaves the assets folder " + root.string());
  return full.string();
}

bool Assets::Exists(const std::string& rel) { return fs::exists(Path(rel)); }

std::string Assets::ReadText(const std::string& rel) {
  std::ifstream in(Path(rel), std::ios::binary);
  if (!in) throw Error("cannot read " + Path(rel));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Assets::IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and pass for control
  // characters.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

namespace {
std::string NamedFile(const char* folder, const char* kind, const std::string& name) {
  if (!Assets::IsPlainName(name))
    throw Error(std::string("no ") + kind + " named " + Shown(name) + ": a " + kind + " is named by its file in assets/" +
                folder + "/, without folders or \"..\"");
  return std::string(folder) + "/" + name + ".json";
}
}  // namespace

std::string Assets::ScenePath(const std::string& name) { return NamedFile("scenes", "scene", name); }
std::string Assets::TemplatePath(const std::string& name) { return NamedFile("templates", "template", name); }

std::vector<std::string> Assets::BuildScenes() {
  std::vector<std::string> out;
  if (!Exists("scenes/build.json")) return out;
  // With exceptions off, a syntax fault comes back as a discarded value, reported below together
  // with a missing list.
  auto j = nlohmann::json::parse(ReadText("scenes/build.json"), nullptr, false);
  if (j.is_discarded() || !j.contains("scenes")) throw Error(Path("scenes/build.json") + ": expected {\"scenes\": [names]}");
  for (auto& s : j["scenes"]) out.push_back(s.get<std::string>());
  return out;
}

}  // namespace engine
