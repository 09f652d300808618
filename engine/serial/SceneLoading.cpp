// Scenes load from their files under the assets folder: the loader the scene
// manager uses, registered here as the program starts.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneDocument.h"
#include "engine/serial/SceneFile.h"

namespace engine {
namespace {

class SceneFileLoader final : public SceneLoader {
 public:
  std::string FileOf(const std::string& name) const override { return Assets::Path(Assets::ScenePath(name)); }

  std::unique_ptr<ParsedScene> Read(const std::string& name) const override {
    const std::string rel = Assets::ScenePath(name);
    if (!Assets::Exists(rel)) throw Error("no scene named '" + name + "' (" + Assets::Path(rel) + ")");
    return SceneFile::Read(Assets::ReadText(rel), Assets::Path(rel));
  }

  void Build(const ParsedScene& doc, const std::string& file, Scene* scene) const override {
    SceneFile::Build(static_cast<const SceneDocument&>(doc), file, scene);
  }

  std::vector<std::string> BuildScenes() const override { return Assets::BuildScenes(); }
};

const bool kRegistered = [] {
  SceneManager::SetLoader(std::make_unique<SceneFileLoader>());
  return true;
}();

}  // namespace
}  // namespace engine
