#pragma once
// Where the game's data lives: the folder SetRoot gives, else $STRIDEON_ASSETS, else an
// "assets" folder (one that holds "scenes") beside the executable or one level above it
// (build/strideon finds the tree's assets/). No path is built into the binary, so a copy
// of the executable reads the assets that travel with it, or says that there are none.
//
// Every asset path stays inside that folder: a relative path is taken from the root, an
// absolute one must lie under it, and neither ".." nor a symbolic link may lead out
// (engine::Error otherwise).
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Assets {
 public:
  // Throws engine::Error when no assets folder can be found.
  static std::string Root();
  static void SetRoot(const std::string& dir);
  // The folder the lookup finds for an executable in `exeDir` with $STRIDEON_ASSETS at
  // `env` (null when unset); throws engine::Error naming where it looked.
  static std::filesystem::path Find(const std::filesystem::path& exeDir, const char* env);
  // Absolute path of a file under the assets folder; throws for one outside it.
  static std::string Path(const std::string& relative);
  static bool Exists(const std::string& relative);
  // Whole file; throws engine::Error naming the file when it cannot be read.
  static std::string ReadText(const std::string& relative);
  // A scene or template name: a file name without separators, "." or "..".
  static bool IsPlainName(const std::string& name);
  // Scene files: assets/scenes/<Name>.json; the build order in assets/scenes/build.json.
  // Both throw engine::Error for a name that is not plain.
  static std::string ScenePath(const std::string& name);
  static std::vector<std::string> BuildScenes();
  // Template files: assets/templates/<Name>.json.
  static std::string TemplatePath(const std::string& name);
};

}  // namespace engine
