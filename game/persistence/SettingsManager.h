#pragma once
// The settings page: keeps the process's settings record (`Current`), stores it as JSON
// under the preference "Settings", applies each setting (render resolution and full
// screen, frame rate, dynamic resolution, shadows, interface blur, volume, the ghost's
// material) and binds the page's sliders and toggle buttons.
//
// The page loads and applies the settings once, when it starts with its scene; each
// control's handler then applies its change at once, shows it and saves the record
// (the resolution multiplier waits for the next ApplyResolution: a full-screen or
// dynamic-resolution toggle, a control bound to it, or the next load). Disabling the
// page flushes the preferences to disk. A page without a resolution slider binds and
// loads nothing; the frame-rate slider and the full-screen toggle and text are
// optional, the other controls required.
//
// Values are limited where they are applied: the render size to at least one pixel,
// volume and ghost opacity to 0..1 (not a number as 0); a frame rate of 0 or less is
// ignored. Main thread only.
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/DisplayModes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/persistence/Settings.h"

namespace Varnholt::Strideon::Gameplay::Managers {

class SettingsManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SettingsManager")
  using Settings = Managers::Settings;

  // The live record, read by the touch controls, the failure feedback and the mode
  // transitions at each use.
  static inline Settings Current = Settings::Defaults();
  static constexpr const char* kPreferenceKey = "Settings";
  static constexpr const char* kFresnelBias = "_FresnelBias";

  engine::Ref<engine::ui::Slider> ResolutionSlider;
  engine::Ref<engine::ui::Text> ResolutionDisplay;
  engine::Ref<engine::ui::Slider> FramerateSlider;
  engine::Ref<engine::ui::Text> FramerateDisplay;
  engine::Ref<engine::ui::Button> FullscreenToggle;
  engine::Ref<engine::ui::Text> FullscreenDisplay;
  engine::Ref<engine::ui::Button> ShadowsToggle;
  engine::Ref<engine::ui::Text> ShadowsDisplay;
  engine::Ref<engine::ui::Button> UIBlurToggle;
  engine::Ref<engine::ui::Text> UIBlurDisplay;
  engine::Ref<engine::ui::Slider> VolumeSlider;
  engine::Ref<engine::ui::Text> VolumeDisplay;
  engine::Ref<engine::ui::Button> DynamicResolutionToggle;
  engine::Ref<engine::ui::Text> DynamicResolutionDisplay;
  engine::Ref<engine::ui::Button> VibrationToggle;
  engine::Ref<engine::ui::Text> VibrationDisplay;
  engine::Ref<engine::ui::Slider> TouchControlsScaleSlider;
  engine::Ref<engine::ui::Text> TouchControlsScaleDisplay;
  engine::Ref<engine::ui::Slider> GhostOpacitySlider;
  engine::Ref<engine::ui::Text> GhostOpacityDisplay;
  engine::DisplayMode nativeResolution;
  std::vector<engine::Ref<engine::GameObject>> BlurObjects;
  std::vector<engine::Ref<engine::MeshRenderer>> GhostRenderers;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;

  // Puts the resolution multiplier (or the native size) into effect; controls may call it.
  void ApplyResolution();

  // The control handlers.
  void OnResolutionChanged(float value);
  void OnFramerateChanged(float value);
  void ToggleFullscreen();
  void ToggleShadows();
  void ToggleUIBlur();
  void OnVolumeChanged(float value);
  void ToggleDynamicResolution();
  void ToggleVibration();
  void OnTouchScaleChanged(float value);
  void OnGhostOpacityChanged(float value);

  void LoadSettings();
  void SaveSettings();
  void RefreshUI();

  // The texts the page shows.
  static const char* StateText(bool on) { return on ? "Enabled" : "Disabled"; }
  static std::string PercentText(float value);
  static std::string FramerateText(int fps);
  static std::string SizeText(int width, int height);
  // The ghost's "_FresnelBias" for an opacity: 0.6 at 0 down to -0.2 at 1.
  static float FresnelBiasFor(float opacity);

  // Test support: a record with the defaults again.
  static void ResetForTests() { Current = Settings::Defaults(); }

 private:
  void ApplyFramerate();
  void ApplyVolume();
  void ApplyShadows();
  void ApplyUIBlur();
  void ApplyGhostOpacity();
  // The render size for the multiplier, each side at least one pixel.
  engine::DisplayMode ScaledSize(float multiplier) const;
  void ShowResolutionText();
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
