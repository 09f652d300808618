#pragma once
// Window tests that read pixels at a known screen size keep the render at that size the way
// a player does: dynamic resolution switched off on the settings page, stored before a scene
// with the page loads. Left on, a software renderer's frame time lowers the render scale
// under the test.
#include "engine/prefs/Preferences.h"
#include "game/persistence/SettingsManager.h"

namespace engine::test {

inline void StoreDynamicResolutionOff() {
  Preferences::SetString(Varnholt::Strideon::Gameplay::Managers::SettingsManager::kPreferenceKey,
                         "{\"DynamicResolution\":false}");
}

}  // namespace engine::test
