#pragma once
// The start scene's component: at the scene's set-up it brings the screen down
// to 720 lines, keeps the screen awake and loads the next scene in the
// background, showing "Loading... " with the progress while the clock runs.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/core/IOnStart.h"

namespace Varnholt::Strideon::Resources::Scripts {

class InitScene : public engine::Component, public SceneManagement::IOnStart {
 public:
  STRIDEON_COMPONENT_TYPE("InitScene")

  // Shows the load progress.
  engine::Ref<engine::ui::Text> LoadingText;
  // The scene loaded after this one.
  std::string SceneToLoad;

  // The screen size after limiting it to 720 lines: the width scaled by
  // 720 / height in single precision and truncated; heights of 720 or less stay.
  static glm::ivec2 LimitTo720Lines(int width, int height);
  // "Loading... " and the progress as a whole percentage ("Loading... 90%").
  static std::string ProgressText(float progress);

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(engine::FieldVisitor& v) override;

  // Per-frame handler on the clock's OnUpdate.
  void ClockUpdate();
  const std::shared_ptr<engine::AsyncOperation>& LoadOperation() const { return loadOperation; }

 private:
  std::shared_ptr<engine::AsyncOperation> loadOperation;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
