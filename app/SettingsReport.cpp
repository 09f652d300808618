#include "app/SettingsReport.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/persistence/DeviceFeedback.h"
#include "game/persistence/DynamicResolution.h"
#include "game/persistence/SettingsManager.h"

namespace strideon::app {

std::string SettingsReportFields() {
  using Varnholt::Strideon::Gameplay::Managers::SettingsManager;
  auto* page = engine::FindObjectOfType<SettingsManager>(true);
  if (!page) return {};
  nlohmann::ordered_json s;
  // The stored setting: the listener's own level moves while a scene fades its sound.
  s["volume"] = SettingsManager::Current.Volume;
  s["shadows"] = engine::Graphics::Settings().shadows;
  s["vibration"] = Varnholt::Strideon::IO::DeviceFeedback::Vibration();
  s["targetFrameRate"] = engine::Time::TargetFrameRate();
  s["resolution"] = {engine::Screen::Width(), engine::Screen::Height()};
  s["fullScreen"] = engine::Screen::FullScreen();
  s["dynamicResolution"] = Varnholt::Utils::DynamicResolution::IsEnabled();
  s["touchControlsScale"] = SettingsManager::Current.TouchControlsScale;
  // The ghost's material bias, where the page has a ghost to show it on.
  if (!page->GhostRenderers.empty())
    if (engine::MeshRenderer* r = page->GhostRenderers.front().Get())
      if (auto m = r->SharedMaterial()) s["ghostFresnelBias"] = m->GetFloat(SettingsManager::kFresnelBias);
  return ", \"settings\": " + s.dump();
}

}  // namespace strideon::app
