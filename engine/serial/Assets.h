#pragma once
// Where the game's data lives: $STRIDEON_ASSETS, else the assets folder of the source tree.
#include <string>
#include <vector>

namespace engine {

class Assets {
 public:
  static std::string Root();
  static void SetRoot(const std::string& dir);
  // Absolute path of a file under the assets folder.
  static std::string Path(const std::string& relative);
  static bool Exists(const std::string& relative);
  // Whole file; throws engine::Error naming the file when it cannot be read.
  static std::string ReadText(const std::string& relative);
  // Scene files: assets/scenes/<Name>.json; the build order in assets/scenes/build.json.
  static std::string ScenePath(const std::string& name);
  static std::vector<std::string> BuildScenes();
  // Template files: assets/templates/<Name>.json.
  static std::string TemplatePath(const std::string& name);
};

}  // namespace engine
