/*
 * Starts an asynchronous scene load from OnStart and, while enabled, polls it on clock updates to
 * rewrite the progress text.
 */
#include "game/core/InitScene.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::InitScene, "InitScene");

namespace Varnholt::Strideon::Resources::Scripts {

using Systems::Clock;

glm::ivec2 InitScene::LimitTo720Lines(int width, int height) {
  if (height <= 720) return {width, height};
  // For example, 1366x768 scales by 0.9375 to a width of 1280.625, cut to 1280.
  const float scale = 720.0f / static_cast<float>(height);
  return {static_cast<int>(scale * static_cast<float>(width)), 720};
}

std::string InitScene::ProgressText(float progress) {
  // Whole percent, halves away from zero.
  const long percent = std::lround(progress * 100.0f);
  return "Loading... " + std::to_string(percent) + "%";
}

void InitScene::Visit(engine::FieldVisitor& v) {
  v.Field("LoadingText", LoadingText);
  v.Field("SceneToLoad", SceneToLoad);
}

void InitScene::OnEnable() { Clock::OnUpdate.Add(this, &InitScene::ClockUpdate); }
void InitScene::OnDisable() { Clock::OnUpdate.Remove(this, &InitScene::ClockUpdate); }

void InitScene::OnStart() {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  // Screens of 720 lines or fewer skip the call, so their current resolution is not set again.
  if (h > 720) {
    const glm::ivec2 size = LimitTo720Lines(w, h);
    engine::Screen::SetResolution(size.x, size.y, true);
  }
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  loadOperation = engine::SceneManager::LoadSceneAsync(SceneToLoad, engine::LoadSceneMode::Single);
}

void InitScene::ClockUpdate() {
  // The handler is subscribed in OnEnable, independently of the load made in OnStart, so a missing
  // operation or an unset text skips the update.
  if (!loadOperation || !LoadingText) return;
  LoadingText->SetText(ProgressText(loadOperation->Progress()));
}

}  // namespace Varnholt::Strideon::Resources::Scripts
