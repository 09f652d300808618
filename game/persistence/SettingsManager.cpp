/*
 * Carries values between the record `Current`, the page's controls and the engine. Start measures
 * the display and binds the controls, then LoadSettings fills the record, applies it and lets
 * RefreshUI show it. From then on a control's handler changes its member first, because the apply
 * and text helpers read `Current` and take no value, and saves last. RefreshUI can also run slider
 * handlers, so loading may itself correct and save the record.
 */
#include "game/persistence/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Graphics.h"
#include "game/core/Clock.h"
#include "game/persistence/DynamicResolution.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::SettingsManager, "SettingsManager");

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {

using Utils::DynamicResolution;

float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Truncated toward zero, not-a-number as 0, within the range of int.
int Truncate(double v) {
  // Casting NaN or a number outside int's range is undefined behaviour, so these three checks must
  // stay ahead of the cast. 59.9 comes out as 59, -0.5 as 0.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The object `levels` above a control's own object (its row), or none.
engine::GameObject* Above(engine::Component* c, int levels) {
  // A missing control or a hierarchy with fewer parents than `levels` ends in null, which Show
  // ignores, so callers chain the two without a check. On this page a slider sits one level below
  // its row and a toggle button two.
  if (!c) return nullptr;
  engine::Transform* t = &c->GetTransform();
  for (int i = 0; i < levels && t; ++i) t = t->Parent();
  return t ? &t->GetGameObject() : nullptr;
}

void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& s) {
  if (engine::ui::Text* t = text.Get()) t->SetText(s);
}

// Sets a slider from the record; a value the slider cannot hold reaches the handler as
// the slider's own value, so the record follows the slider.
template <class V>
void ShowOnSlider(engine::ui::Slider* slider, V recordValue, SettingsManager* page,
                  void (SettingsManager::*handler)(float)) {
  if (!slider) return;
  // `recordValue` is a copy, so the comparison below still sees the loaded number even if a
  // listener has rewritten the record by then. On a slider from 0.2 to 1, a stored 0.1 reads back
  // as 0.2 and the handler stores 0.2. NaN differs from any slider value, so it is replaced too.
  slider->SetValue(static_cast<float>(recordValue));
  if (static_cast<float>(recordValue) != slider->Value()) (page->*handler)(slider->Value());
}

}  // namespace

// `nativeResolution` is left out on purpose of the visited fields' set: Start measures it anew
// from the display.
void SettingsManager::Visit(engine::FieldVisitor& v) {
  v.Field("ResolutionSlider", ResolutionSlider);
  v.Field("ResolutionDisplay", ResolutionDisplay);
  v.Field("FramerateSlider", FramerateSlider);
  v.Field("FramerateDisplay", FramerateDisplay);
  v.Field("FullscreenToggle", FullscreenToggle);
  v.Field("FullscreenDisplay", FullscreenDisplay);
  v.Field("ShadowsToggle", ShadowsToggle);
  v.Field("ShadowsDisplay", ShadowsDisplay);
  v.Field("UIBlurToggle", UIBlurToggle);
  v.Field("UIBlurDisplay", UIBlurDisplay);
  v.Field("VolumeSlider", VolumeSlider);
  v.Field("VolumeDisplay", VolumeDisplay);
  v.Field("DynamicResolutionToggle", DynamicResolutionToggle);
  v.Field("DynamicResolutionDisplay", DynamicResolutionDisplay);
  v.Field("VibrationToggle", VibrationToggle);
  v.Field("VibrationDisplay", VibrationDisplay);
  v.Field("TouchControlsScaleSlider", TouchControlsScaleSlider);
  v.Field("TouchControlsScaleDisplay", TouchControlsScaleDisplay);
  v.Field("GhostOpacitySlider", GhostOpacitySlider);
  v.Field("GhostOpacityDisplay", GhostOpacityDisplay);
  v.Field("BlurObjects", BlurObjects);
  v.Field("GhostRenderers", GhostRenderers);
}

std::string SettingsManager::PercentText(float value) {
  // llround has no defined result for NaN or infinity, so these show as "0%". Otherwise the value
  // is rounded, not truncated: 0.4 gives "40%" and 1.5 gives "150%".
  if (!std::isfinite(value)) value = 0;
  return std::to_string(static_cast<long long>(std::llround(static_cast<double>(value) * 100.0))) + "%";
}

std::string SettingsManager::FramerateText(int fps) { return std::to_string(fps) + " FPS"; }

std::string SettingsManager::SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Linear in the limited opacity: 0.4 gives 0.6 - 0.32 = 0.28, and an opacity of 1.5 counts as 1
// and gives -0.2.
float SettingsManager::FresnelBiasFor(float opacity) { return 0.6f - 0.8f * Unit(opacity); }

engine::DisplayMode SettingsManager::ScaledSize(float multiplier) const {
  const double m = multiplier;
  // Sides are truncated separately: 1366x768 at 0.25 is 341.5 by 192 and becomes 341x192. A
  // negative or NaN multiplier truncates to 0 or less, and the lower limit turns that into 1x1.
  return {std::max(1, Truncate(nativeResolution.width * m)), std::max(1, Truncate(nativeResolution.height * m)),
          nativeResolution.refreshRate};
}

void SettingsManager::Start() {
  const engine::DisplayMode desktop = engine::DisplayModes::Desktop();
  // Set before anything else, since the frame-rate range, ScaledSize and the default multiplier
  // depend on it. The minimum of 1 keeps LoadSettings from dividing by a height of zero.
  nativeResolution = {std::max(desktop.width, 1), std::max(desktop.height, 1),
                      engine::DisplayModes::HighestRefreshRate()};
  engine::ui::Slider* resolution = ResolutionSlider.Get();
  if (!resolution) return;

  resolution->OnValueChanged.AddListener(this, &SettingsManager::OnResolutionChanged);
  if (engine::ui::Slider* fps = FramerateSlider.Get()) {
    // The lower end drops with a slow display so that the range is never inverted: a slider
    // authored as 30 to 60 becomes 30 to 144 at 144 Hz and 24 to 24 at 24 Hz. The listener is
    // added afterwards, so a change of value made by the new range cannot reach the handler, which
    // would save the record before the stored one has been read.
    fps->SetRange(std::min(fps->MinValue(), static_cast<float>(nativeResolution.refreshRate)),
                  static_cast<float>(nativeResolution.refreshRate));
    fps->OnValueChanged.AddListener(this, &SettingsManager::OnFramerateChanged);
  }
  if (engine::ui::Button* b = FullscreenToggle.Get()) b->OnClick.AddListener(this, &SettingsManager::ToggleFullscreen);
  if (engine::ui::Button* b = ShadowsToggle.Get()) b->OnClick.AddListener(this, &SettingsManager::ToggleShadows);
  if (engine::ui::Button* b = UIBlurToggle.Get()) b->OnClick.AddListener(this, &SettingsManager::ToggleUIBlur);
  if (engine::ui::Slider* s = VolumeSlider.Get()) s->OnValueChanged.AddListener(this, &SettingsManager::OnVolumeChanged);
  Show(Above(DynamicResolutionToggle.Get(), 2), DynamicResolution::PlatformSupported);
  if (engine::ui::Button* b = DynamicResolutionToggle.Get())
    b->OnClick.AddListener(this, &SettingsManager::ToggleDynamicResolution);
  if (engine::ui::Button* b = VibrationToggle.Get()) b->OnClick.AddListener(this, &SettingsManager::ToggleVibration);
  if (engine::ui::Slider* s = TouchControlsScaleSlider.Get())
    s->OnValueChanged.AddListener(this, &SettingsManager::OnTouchScaleChanged);
  if (engine::ui::Slider* s = GhostOpacitySlider.Get())
    s->OnValueChanged.AddListener(this, &SettingsManager::OnGhostOpacityChanged);
  // Last, because RefreshUI measures the stored frame rate against the slider's range, which must
  // be the display's by now and not the authored one.
  LoadSettings();
}

// SaveSettings runs on slider movements and just sets the preference string; the write to disk
// waits until here.
void SettingsManager::OnDisable() { engine::Preferences::Save(); }

void SettingsManager::LoadSettings() {
  bool loaded = false;
  if (engine::Preferences::HasKey(kPreferenceKey)) {
    const std::string text = engine::Preferences::GetString(kPreferenceKey);
    // `Current` is static and outlives the page, so a member missing from the text keeps what the
    // process last held: the default on a first load, an earlier value on a later one.
    loaded = Current.ReadJson(text);
    if (!loaded)
      engine::Log::Warning("the stored settings are not a settings record; using the defaults until the next save");
  }
  if (!loaded) {
    Current = Settings::Defaults();
    // Picks the multiplier that gives a picture 360 pixels high: on a 1920x1080 display 360 / 1080
    // = 0.333, so 640x360. At a height of 2160 the result is 0.167, which a slider starting at 0.2
    // raises to 0.2 in RefreshUI.
    if (!DynamicResolution::SystemEnabled && engine::Screen::Height() > 360)
      Current.ResolutionMultiplier = 360.0f / static_cast<float>(nativeResolution.height);
  }
  // Must come before the apply calls. A stored true would otherwise render at native size, hide
  // the resolution row and suppress the blur, while the toggle that could switch it off is hidden
  // by Start.
  if (!DynamicResolution::PlatformSupported) Current.DynamicResolution = false;
  ApplyResolution();
  ApplyFramerate();
  ApplyVolume();
  ApplyShadows();
  ApplyUIBlur();
  ApplyGhostOpacity();
  // Kept because RefreshUI may overwrite the member through OnResolutionChanged.
  const float storedMultiplier = Current.ResolutionMultiplier;
  RefreshUI();
  // The resolution slider limits a stored multiplier to its range, but its handler leaves
  // the display as it is: a multiplier of -5 or NaN would keep a 1x1 picture until the next
  // start. What the slider made of it is put into effect now.
  if (!(Current.ResolutionMultiplier == storedMultiplier)) ApplyResolution();
}

void SettingsManager::SaveSettings() { engine::Preferences::SetString(kPreferenceKey, Current.ToJson()); }

void SettingsManager::ApplyResolution() {
  // With dynamic resolution on, the multiplier is bypassed but stays in the record, so switching
  // it off returns to the player's chosen size. The refresh rate in `size` is not read here; the
  // display gets the target frame rate instead.
  const engine::DisplayMode size = Current.DynamicResolution
                                       ? engine::DisplayMode{std::max(nativeResolution.width, 1),
                                                             std::max(nativeResolution.height, 1), 0}
                                       : ScaledSize(Current.ResolutionMultiplier);
  engine::Screen::SetResolution(size.width, size.height, Current.Fullscreen);
  engine::DisplayModes::SetPreferredRefreshRate(Current.TargetFrameRate);
  if (engine::ui::Slider* s = ResolutionSlider.Get()) Show(Above(s, 1), !Current.DynamicResolution);
  DynamicResolution::SetEnabled(Current.DynamicResolution);
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void SettingsManager::ApplyFramerate() {
  if (Current.TargetFrameRate <= 0) return;
  // The clock and the dynamic resolution get the same target, so the scaling aims at the rate the
  // game really runs for.
  Systems::Clock::SetTargetFrameRate(Current.TargetFrameRate);
  DynamicResolution::SetTargetFramerate(Current.TargetFrameRate);
}

void SettingsManager::ApplyVolume() { engine::audio::Audio::SetListenerVolume(Unit(Current.Volume)); }

void SettingsManager::ApplyShadows() { engine::Graphics::Settings().shadows = Current.Shadows; }

void SettingsManager::ApplyUIBlur() {
  // Blur depends on two switches. While dynamic resolution is on, its row is hidden and the blur
  // objects are off, yet `UIBlur` keeps the player's choice for later.
  Show(Above(UIBlurToggle.Get(), 2), !Current.DynamicResolution);
  const bool on = Current.UIBlur && !Current.DynamicResolution;
  for (const auto& ref : BlurObjects) Show(ref.Get(), on);
}

void SettingsManager::ApplyGhostOpacity() {
  if (GhostRenderers.empty()) return;
  engine::MeshRenderer* first = GhostRenderers.front().Get();
  if (!first) return;
  // The first renderer's material takes the new value and is then shared with the others, so one
  // SetFloat covers the whole ghost. Without a first renderer nothing changes, even if later
  // entries are set.
  std::shared_ptr<engine::Material> material = first->GetMaterial();
  material->SetFloat(kFresnelBias, FresnelBiasFor(Current.GhostOpacity));
  for (std::size_t i = 1; i < GhostRenderers.size(); ++i)
    if (engine::MeshRenderer* r = GhostRenderers[i].Get()) r->SetSharedMaterial(material);
}

void SettingsManager::ShowResolutionText() {
  const engine::DisplayMode size = ScaledSize(Current.ResolutionMultiplier);
  SetText(ResolutionDisplay, SizeText(size.width, size.height));
}

// A slider is set before its text is written, because its handler may correct the record and the
// text must show the corrected value. Toggle buttons hold no state of their own, so their text is
// enough.
void SettingsManager::RefreshUI() {
  ShowOnSlider(ResolutionSlider.Get(), Current.ResolutionMultiplier, this, &SettingsManager::OnResolutionChanged);
  ShowResolutionText();
  if (FramerateSlider.Get()) {
    ShowOnSlider(FramerateSlider.Get(), Current.TargetFrameRate, this, &SettingsManager::OnFramerateChanged);
    SetText(FramerateDisplay, FramerateText(Current.TargetFrameRate));
  }
  SetText(FullscreenDisplay, StateText(Current.Fullscreen));
  SetText(ShadowsDisplay, StateText(Current.Shadows));
  SetText(UIBlurDisplay, StateText(Current.UIBlur));
  ShowOnSlider(VolumeSlider.Get(), Current.Volume, this, &SettingsManager::OnVolumeChanged);
  SetText(VolumeDisplay, PercentText(Current.Volume));
  SetText(DynamicResolutionDisplay, StateText(Current.DynamicResolution));
  SetText(VibrationDisplay, StateText(Current.Vibration));
  ShowOnSlider(TouchControlsScaleSlider.Get(), Current.TouchControlsScale, this, &SettingsManager::OnTouchScaleChanged);
  SetText(TouchControlsScaleDisplay, PercentText(Current.TouchControlsScale));
  ShowOnSlider(GhostOpacitySlider.Get(), Current.GhostOpacity, this, &SettingsManager::OnGhostOpacityChanged);
  SetText(GhostOpacityDisplay, PercentText(Current.GhostOpacity));
}

void SettingsManager::OnResolutionChanged(float value) {
  Current.ResolutionMultiplier = value;
  ShowResolutionText();
  SaveSettings();
}

void SettingsManager::OnFramerateChanged(float value) {
  // The record holds whole frames, so the text below is made from the truncated number and not
  // from the slider's value.
  Current.TargetFrameRate = Truncate(value);
  ApplyFramerate();
  SetText(FramerateDisplay, FramerateText(Current.TargetFrameRate));
  SaveSettings();
}

void SettingsManager::ToggleFullscreen() {
  Current.Fullscreen = !Current.Fullscreen;
  ApplyResolution();
  SetText(FullscreenDisplay, StateText(Current.Fullscreen));
  SaveSettings();
}

void SettingsManager::ToggleShadows() {
  Current.Shadows = !Current.Shadows;
  ApplyShadows();
  SetText(ShadowsDisplay, StateText(Current.Shadows));
  SaveSettings();
}

void SettingsManager::ToggleUIBlur() {
  Current.UIBlur = !Current.UIBlur;
  ApplyUIBlur();
  SetText(UIBlurDisplay, StateText(Current.UIBlur));
  SaveSettings();
}

void SettingsManager::OnVolumeChanged(float value) {
  // The record takes the slider's value as it is; ApplyVolume limits just what reaches the audio.
  Current.Volume = value;
  ApplyVolume();
  SetText(VolumeDisplay, PercentText(Current.Volume));
  SaveSettings();
}

void SettingsManager::ToggleDynamicResolution() {
  Current.DynamicResolution = !Current.DynamicResolution;
  // Both calls read the flag flipped above: the first switches size and the resolution row, the
  // second the blur objects and their row. Leaving out ApplyUIBlur would keep the old blur on
  // screen.
  ApplyResolution();
  ApplyUIBlur();
  SetText(DynamicResolutionDisplay, StateText(Current.DynamicResolution));
  SaveSettings();
}

void SettingsManager::ToggleVibration() {
  // Nothing to apply: the record is read when a vibration is due. The touch controls' scale works
  // the same way.
  Current.Vibration = !Current.Vibration;
  SetText(VibrationDisplay, StateText(Current.Vibration));
  SaveSettings();
}

void SettingsManager::OnTouchScaleChanged(float value) {
  Current.TouchControlsScale = value;
  SetText(TouchControlsScaleDisplay, PercentText(Current.TouchControlsScale));
  SaveSettings();
}

void SettingsManager::OnGhostOpacityChanged(float value) {
  Current.GhostOpacity = value;
  ApplyGhostOpacity();
  SetText(GhostOpacityDisplay, PercentText(Current.GhostOpacity));
  SaveSettings();
}

}  // namespace Varnholt::Strideon::Gameplay::Managers

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {
// The constructor of the static object below registers the method during static initialisation.
// The page's Apply button stores its call as the text "ApplyResolution", so renaming the method
// here means changing that text as well. The cast relies on the component being a SettingsManager,
// the type named in the registration.
struct SettingsMethods {
  SettingsMethods() {
    engine::ui::UiMethods::Register("SettingsManager", "ApplyResolution", [](engine::Component& c, const engine::ui::EventArg&) {
      static_cast<SettingsManager&>(c).ApplyResolution();
    });
  }
} gSettingsMethods;
}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Managers
