/*
 * Checks the settings record by itself, then a whole settings page built in code. The record tests
 * cover the exact JSON written and which members a read accepts or leaves alone. A page test
 * stores JSON in the preferences, builds the page and runs one frame, in which Start loads the
 * record and applies it to the screen, clock, audio and graphics. It then works the controls and
 * compares the texts, the engine's state and the JSON saved. The current record and the dynamic
 * resolution controller are static and outlive a page, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/platform/DisplayModes.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/persistence/DynamicResolution.h"
#include "game/persistence/SettingsManager.h"
#include "tests/support/EngineFixture.h"

namespace settings_test {
namespace {

using engine::GameObject;
using engine::ui::Button;
using engine::ui::Slider;
using engine::ui::Text;
using Varnholt::Strideon::Gameplay::Managers::Settings;
using Varnholt::Strideon::Gameplay::Managers::SettingsManager;
using Varnholt::Utils::DynamicResolution;

// Gives each test a headless display with known modes and a page whose controls are kept in
// members, so a test can move them without searching the scene.
class SettingsPage : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The expected numbers below rest on this native mode: sizes are fractions of 1920x1080, and
    // 60 is the highest frame rate the page allows.
    engine::DisplayModes::SetHeadless({1920, 1080, 60}, {{1920, 1080, 60}, {1280, 720, 60}});
    engine::Screen::Reset();
    // No test expects 1280x720 as a result, so a size check can't pass merely because the page
    // left the screen untouched.
    engine::Screen::SetHeadlessSize(1280, 720);
    SettingsManager::ResetForTests();
    DynamicResolution::ResetForTests();
    // The page changes the listener volume and this class's TearDown doesn't restore it, so it is
    // set here for tests that expect 1.0.
    engine::audio::Audio::SetListenerVolume(1.0f);
  }
  void TearDown() override {
    // The static state is reset while the base fixture is still up, and the base teardown comes
    // last, the reverse of SetUp.
    SettingsManager::ResetForTests();
    DynamicResolution::ResetForTests();
    engine::DisplayModes::Reset();
    engine::Screen::Reset();
    engine::Graphics::Reset();
    EngineFixture::TearDown();
  }

  // A control two levels below its row ("Row/Holder/Control"); the slider rows hang
  // their slider straight under the row.
  template <class T>
  T* Control(const std::string& name, bool directlyInRow = false) {
    GameObject* row = GameObject::Create(name + "Row");
    // With directlyInRow the row doubles as the holder, so the control has one parent above it
    // instead of two.
    GameObject* holder = directlyInRow ? row : GameObject::Create(name + "Holder");
    if (!directlyInRow) holder->GetTransform().SetParent(&row->GetTransform(), false);
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetParent(&holder->GetTransform(), false);
    return go->AddComponent<T>();
  }
  Text* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<Text>(); }
  // Climbs from a control to its row, which is the object the page hides. Levels must match how
  // Control built it: 1 for the sliders, 2 for the buttons. A higher number would climb past the
  // root.
  static GameObject* Row(engine::Component* c, int levels) {
    engine::Transform* t = &c->GetTransform();
    for (int i = 0; i < levels; ++i) t = t->Parent();
    return &t->GetGameObject();
  }

  // The whole page; Start runs at the next frame.
  SettingsManager* MakePage(int ghosts = 2) {
    page = GameObject::Create("SettingsPage")->AddComponent<SettingsManager>();
    resolution = Control<Slider>("Resolution", true);
    // The lower end decides the smallest size the page can apply: 0.2 of 1920x1080 is 384x216.
    resolution->SetRange(0.2f, 1.0f);
    page->ResolutionSlider = resolution;
    page->ResolutionDisplay = Label("ResolutionText");
    framerate = Control<Slider>("Framerate", true);
    // The upper end is deliberately above the display's 60 Hz, so a test can see the page bring
    // the slider's maximum down.
    framerate->SetRange(30, 240);
    framerate->SetWholeNumbers(true);
    framerate->SetValue(30);
    page->FramerateSlider = framerate;
    page->FramerateDisplay = Label("FramerateText");
    page->FullscreenToggle = Control<Button>("Fullscreen");
    page->FullscreenDisplay = Label("FullscreenText");
    page->ShadowsToggle = Control<Button>("Shadows");
    page->ShadowsDisplay = Label("ShadowsText");
    blurToggle = Control<Button>("UIBlur");
    page->UIBlurToggle = blurToggle;
    page->UIBlurDisplay = Label("UIBlurText");
    volume = Control<Slider>("Volume", true);
    page->VolumeSlider = volume;
    page->VolumeDisplay = Label("VolumeText");
    dynamicToggle = Control<Button>("DynamicResolution");
    page->DynamicResolutionToggle = dynamicToggle;
    page->DynamicResolutionDisplay = Label("DynamicResolutionText");
    vibrationToggle = Control<Button>("Vibration");
    page->VibrationToggle = vibrationToggle;
    page->VibrationDisplay = Label("VibrationText");
    touch = Control<Slider>("Touch", true);
    touch->SetRange(0.5f, 1.5f);
    page->TouchControlsScaleSlider = touch;
    page->TouchControlsScaleDisplay = Label("TouchText");
    ghost = Control<Slider>("Ghost", true);
    page->GhostOpacitySlider = ghost;
    page->GhostOpacityDisplay = Label("GhostText");
    blur = GameObject::Create("Blur");
    page->BlurObjects.push_back(blur);
    page->BlurObjects.push_back(nullptr);  // a removed blur layer is skipped
    for (int i = 0; i < ghosts; ++i) {
      auto* r = GameObject::Create("Ghost" + std::to_string(i))->AddComponent<engine::MeshRenderer>();
      // Every ghost starts on the common default material. The page has to give them another one,
      // or changing the ghosts would change everything that uses the default.
      r->SetSharedMaterial(engine::RenderAssets::GetMaterial("Default"));
      page->GhostRenderers.push_back(r);
    }
    return page;
  }
  // Must be called before the first frame after MakePage, since Start reads this key then.
  void Store(const std::string& json) { engine::Preferences::SetString("Settings", json); }
  // The parse throws on text that isn't JSON, so after a broken text was stored this works only
  // once the page has saved over it.
  nlohmann::json Stored() { return nlohmann::json::parse(engine::Preferences::GetString("Settings")); }
  std::string TextOf(const engine::Ref<Text>& t) { return t->GetText(); }

  SettingsManager* page = nullptr;
  Slider *resolution = nullptr, *framerate = nullptr, *volume = nullptr, *touch = nullptr, *ghost = nullptr;
  Button *blurToggle = nullptr, *dynamicToggle = nullptr, *vibrationToggle = nullptr;
  GameObject* blur = nullptr;
};

// Only the frame rate is set, so the other nine values are the record's defaults. The text is
// compared exactly, which also fixes the number format: GhostOpacity has to appear as 0.4, not as
// 0.4000000059604645, which is what the float gives when widened to a double.
TEST(SettingsRecord, WritesTheTenMembersInOrderAsPlainJson) {
  Settings s;
  s.TargetFrameRate = 144;
  EXPECT_EQ(s.ToJson(),
            "{\"ResolutionMultiplier\":1.0,\"TargetFrameRate\":144,\"Fullscreen\":true,\"Shadows\":true,"
            "\"UIBlur\":false,\"Volume\":1.0,\"DynamicResolution\":true,\"Vibration\":true,"
            "\"TouchControlsScale\":1.0,\"GhostOpacity\":0.4}");
}

// Each case starts from values set beforehand, and a member that is missing or of the wrong kind
// must keep them. 60.0 counts as a whole number and is taken, while 59.5 is not, and 1e12 doesn't
// fit an int, so the rate stays 90. Numbers out of range, such as -3 or 7, are read as they are,
// because limiting is left to the code that applies them. An array is valid JSON but not an
// object, so it counts as not parsed.
TEST(SettingsRecord, ReadsMemberByMemberKeepingWhatIsMissingOrOfAnotherKind) {
  struct Case {
    const char* text;
    bool parsed;
    float multiplier;
    int fps;
    bool shadows;
    float volume;
  } cases[] = {
      {"{}", true, 0.5f, 90, false, 0.3f},
      {"{\"Volume\":0.75}", true, 0.5f, 90, false, 0.75f},
      {"{\"Shadows\":true,\"TargetFrameRate\":30,\"Unknown\":[1]}", true, 0.5f, 30, true, 0.3f},
      // wrong kinds: a string for a number, a number for a switch, a fraction for the rate
      {"{\"Volume\":\"loud\",\"Shadows\":1,\"TargetFrameRate\":59.5}", true, 0.5f, 90, false, 0.3f},
      {"{\"TargetFrameRate\":60.0,\"ResolutionMultiplier\":null}", true, 0.5f, 60, false, 0.3f},
      {"{\"TargetFrameRate\":1e12}", true, 0.5f, 90, false, 0.3f},
      {"{\"ResolutionMultiplier\":-3,\"Volume\":7}", true, -3.0f, 90, false, 7.0f},
      {"[1,2]", false, 0.5f, 90, false, 0.3f},
      {"not json", false, 0.5f, 90, false, 0.3f},
      {"", false, 0.5f, 90, false, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Settings s;
    // Shadows and Volume differ here from their defaults of true and 1.0, so a read that reset
    // them instead of keeping them would fail.
    s.ResolutionMultiplier = 0.5f;
    s.TargetFrameRate = 90;
    s.Shadows = false;
    s.Volume = 0.3f;
    EXPECT_EQ(s.ReadJson(c.text), c.parsed);
    EXPECT_FLOAT_EQ(s.ResolutionMultiplier, c.multiplier);
    EXPECT_EQ(s.TargetFrameRate, c.fps);
    EXPECT_EQ(s.Shadows, c.shadows);
    EXPECT_FLOAT_EQ(s.Volume, c.volume);
  }
  // The text "NaN" is accepted for a float although other strings, like "loud" above, are ignored.
  // The page must therefore cope with a NaN loaded from storage.
  Settings nan;
  EXPECT_TRUE(nan.ReadJson("{\"Volume\":\"NaN\"}"));
  EXPECT_TRUE(std::isnan(nan.Volume));
}

TEST_F(SettingsPage, FirstRunWithoutDynamicResolutionRendersThreeHundredSixtyLines) {
  // Where the renderer gives no GPU timings, the controller is off and unsupported.
  DynamicResolution::SystemEnabled = false;
  DynamicResolution::PlatformSupported = false;
  MakePage();
  Frames(1);
  // Nothing is stored, so the page picks the multiplier that gives 360 lines: 360 / 1080 is one
  // third, and a third of 1920 is 640. It lies inside the slider's range of 0.2 to 1.0, so the
  // slider doesn't alter it.
  EXPECT_FLOAT_EQ(SettingsManager::Current.ResolutionMultiplier, 360.0f / 1080.0f);
  EXPECT_EQ(engine::Screen::Width(), 640);
  EXPECT_EQ(engine::Screen::Height(), 360);
  EXPECT_EQ(TextOf(page->ResolutionDisplay), "640x360");
  EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
  EXPECT_EQ(SettingsManager::Current.TargetFrameRate, 60);  // the display's highest refresh rate
}

TEST_F(SettingsPage, DynamicResolutionOnUsesTheNativeSizeAndHidesTheRowsAndBlur) {
  // The multiplier and the blur are stored with values that dynamic resolution overrides, to show
  // that it sets them aside without losing them.
  Store("{\"ResolutionMultiplier\":0.5,\"UIBlur\":true,\"DynamicResolution\":true}");
  MakePage();
  Frames(1);
  EXPECT_EQ(engine::Screen::Width(), 1920);
  EXPECT_EQ(engine::Screen::Height(), 1080);
  EXPECT_FALSE(Row(resolution, 1)->ActiveSelf());
  EXPECT_FALSE(Row(blurToggle, 2)->ActiveSelf());
  EXPECT_FALSE(blur->ActiveSelf());
  EXPECT_TRUE(Row(dynamicToggle, 2)->ActiveSelf());
  EXPECT_TRUE(DynamicResolution::IsEnabled());

  dynamicToggle->OnClick.Invoke();  // off: the multiplier, the rows and the blur come back
  // The stored 0.5 survived while it was overridden, so the size becomes 960x540. Turning the
  // controller off applies it directly, without the resolution's Apply button.
  EXPECT_EQ(engine::Screen::Width(), 960);
  EXPECT_EQ(engine::Screen::Height(), 540);
  EXPECT_TRUE(Row(resolution, 1)->ActiveSelf());
  EXPECT_TRUE(Row(blurToggle, 2)->ActiveSelf());
  EXPECT_TRUE(blur->ActiveSelf());
  EXPECT_FALSE(DynamicResolution::IsEnabled());
  EXPECT_EQ(TextOf(page->DynamicResolutionDisplay), "Disabled");
  EXPECT_EQ(Stored()["DynamicResolution"], false);
}

TEST_F(SettingsPage, UnsupportedDynamicResolutionLoadsAsOffWithItsRowHidden) {
  DynamicResolution::SystemEnabled = false;
  DynamicResolution::PlatformSupported = false;
  Store("{\"DynamicResolution\":true,\"ResolutionMultiplier\":0.5}");
  MakePage();
  Frames(1);
  // The stored true is turned off in the record as well, not just ignored. The multiplier
  // therefore counts, and 0.5 of 1080 gives the 540 lines checked below.
  EXPECT_FALSE(SettingsManager::Current.DynamicResolution);
  EXPECT_FALSE(Row(dynamicToggle, 2)->ActiveSelf());
  EXPECT_EQ(engine::Screen::Height(), 540);
  EXPECT_EQ(TextOf(page->DynamicResolutionDisplay), "Disabled");
}

TEST_F(SettingsPage, GhostOpacitySetsTheSharedFresnelBias) {
  // The bias is 0.6 - 0.8 * opacity, with the opacity first limited to 0 to 1. So 0.4 gives 0.6 -
  // 0.32 = 0.28, 1.5 counts as 1 and gives -0.2, and -2 counts as 0 and gives 0.6.
  struct Case {
    float opacity, bias;
  } cases[] = {{0.0f, 0.6f}, {0.4f, 0.28f}, {1.0f, -0.2f}, {1.5f, -0.2f}, {-2.0f, 0.6f}};
  MakePage(3);
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    // The handler is called directly because the slider would limit the value first, and the
    // handler's own limits are what is tested.
    page->OnGhostOpacityChanged(c.opacity);
    auto first = page->GhostRenderers[0]->SharedMaterial();
    EXPECT_NEAR(first->GetFloat("_FresnelBias", 99), c.bias, 1e-6);
    // All ghosts must hold the same material object, so that one write of the bias reaches every
    // one of them.
    for (auto& r : page->GhostRenderers) EXPECT_EQ(r->SharedMaterial(), first);
  }
  // The shared default material is left as it was.
  EXPECT_NE(engine::RenderAssets::GetMaterial("Default"), page->GhostRenderers[0]->SharedMaterial());
}

TEST_F(SettingsPage, TextsOfVolumeFrameRateAndToggles) {
  // The members left out keep their defaults, which is where the 40% ghost opacity and the 100%
  // touch scale below come from.
  Store("{\"Volume\":0.75,\"TargetFrameRate\":60,\"Shadows\":false}");
  MakePage();
  Frames(1);
  EXPECT_EQ(TextOf(page->VolumeDisplay), "75%");
  EXPECT_FLOAT_EQ(engine::audio::Audio::ListenerVolume(), 0.75f);
  EXPECT_EQ(TextOf(page->FramerateDisplay), "60 FPS");
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_EQ(TextOf(page->ShadowsDisplay), "Disabled");
  EXPECT_FALSE(engine::Graphics::Settings().shadows);
  EXPECT_EQ(TextOf(page->FullscreenDisplay), "Enabled");
  EXPECT_EQ(TextOf(page->GhostOpacityDisplay), "40%");
  EXPECT_EQ(TextOf(page->TouchControlsScaleDisplay), "100%");

  volume->SetValue(0.125f);
  // 0.125 is 12.5 percent, and the half is rounded up to 13. Truncating, or rounding halves to the
  // even number, would show 12.
  EXPECT_EQ(TextOf(page->VolumeDisplay), "13%");
  EXPECT_FLOAT_EQ(Stored()["Volume"].get<float>(), 0.125f);
  page->ShadowsToggle->OnClick.Invoke();
  EXPECT_TRUE(engine::Graphics::Settings().shadows);
  EXPECT_EQ(TextOf(page->ShadowsDisplay), "Enabled");
  // The click flips the current mode, so the checks after it mean something only if the screen was
  // in full screen before.
  ASSERT_TRUE(engine::Screen::FullScreen());
  page->FullscreenToggle->OnClick.Invoke();
  EXPECT_FALSE(engine::Screen::FullScreen());
  EXPECT_EQ(TextOf(page->FullscreenDisplay), "Disabled");
  EXPECT_EQ(Stored()["Fullscreen"], false);
  touch->SetValue(1.25f);
  EXPECT_FLOAT_EQ(SettingsManager::Current.TouchControlsScale, 1.25f);
  EXPECT_EQ(TextOf(page->TouchControlsScaleDisplay), "125%");
}

TEST_F(SettingsPage, AStoredRateAboveTheDisplaysIsLoweredAndSaved) {
  Store("{\"TargetFrameRate\":120}");
  MakePage();
  Frames(1);
  EXPECT_EQ(SettingsManager::Current.TargetFrameRate, 60);
  // No control has been touched, so loading alone must write the lowered rate back. Otherwise 120
  // would stay in the preferences.
  EXPECT_EQ(Stored()["TargetFrameRate"], 60);
  EXPECT_EQ(TextOf(page->FramerateDisplay), "60 FPS");
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_FLOAT_EQ(framerate->MaxValue(), 60.0f);
}

TEST_F(SettingsPage, ADisplayWithoutARefreshRateCountsAsSixtyHertz) {
  // A refresh rate of 0 is how these modes say that it is unknown. Taken literally it would put
  // the slider's maximum below its minimum of 30. The manager is reset again so that it starts out
  // under the new modes.
  engine::DisplayModes::SetHeadless({1920, 1080, 0}, {{1920, 1080, 0}, {800, 600, 0}});
  SettingsManager::ResetForTests();
  MakePage();
  Frames(1);
  EXPECT_EQ(SettingsManager::Current.TargetFrameRate, 60);
  EXPECT_FLOAT_EQ(framerate->MaxValue(), 60.0f);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

TEST_F(SettingsPage, FlippingVibrationSavesAtOnce) {
  MakePage();
  Frames(1);
  ASSERT_TRUE(SettingsManager::Current.Vibration);
  // Vibration has no Apply step, and no frame runs before the checks, so the handler itself must
  // update the record, the text and the preferences.
  vibrationToggle->OnClick.Invoke();
  EXPECT_FALSE(SettingsManager::Current.Vibration);
  EXPECT_EQ(TextOf(page->VibrationDisplay), "Disabled");
  EXPECT_EQ(Stored()["Vibration"], false);
}

TEST_F(SettingsPage, BadStoredValuesAreLimitedWhereApplied) {
  DynamicResolution::SystemEnabled = false;
  DynamicResolution::PlatformSupported = false;
  engine::Time::SetTargetFrameRate(50);
  // Both "NaN" texts are read as real NaN values, so they get as far as the code that applies
  // them. There the volume becomes 0, the screen stays at least one pixel in each direction, and
  // the opacity of 1e30 counts as 1, which gives the bias of -0.2.
  Store("{\"ResolutionMultiplier\":\"NaN\",\"TargetFrameRate\":0,\"Volume\":\"NaN\",\"GhostOpacity\":1e30}");
  MakePage();
  Frames(1);
  EXPECT_GE(engine::Screen::Width(), 1);
  EXPECT_GE(engine::Screen::Height(), 1);
  EXPECT_FLOAT_EQ(engine::audio::Audio::ListenerVolume(), 0.0f);
  EXPECT_NEAR(page->GhostRenderers[0]->SharedMaterial()->GetFloat("_FresnelBias", 99), -0.2f, 1e-6);

  // A rate of zero reaches neither the clock nor the controller.
  SettingsManager::Current.TargetFrameRate = 0;
  DynamicResolution::SetTargetFramerate(0);
  page->OnFramerateChanged(0.0f);
  EXPECT_GT(engine::Time::TargetFrameRate(), 0);
  EXPECT_GT(DynamicResolution::GetTargetFramerate(), 0);
}

TEST_F(SettingsPage, AStoredMultiplierOutsideTheSlidersRangeTakesEffectAsTheSliderLimitsIt) {
  struct Case {
    const char* stored;
    int width, height;
  };
  // The slider runs from 0.2 to 1.0. Values below it and NaN end at 0.2, which is 384x216, and
  // values above it end at 1.0, the native size.
  const Case cases[] = {{"-5", 384, 216}, {"0", 384, 216}, {"\"NaN\"", 384, 216}, {"1e30", 1920, 1080}, {"3", 1920, 1080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each pass needs a fresh record and the neutral screen size. Two cases in a row expect the
    // same result, so a size left from the pass before could hide a page that applied nothing.
    SettingsManager::ResetForTests();
    engine::Screen::SetHeadlessSize(1280, 720);
    Store(std::string("{\"ResolutionMultiplier\":") + c.stored + ",\"DynamicResolution\":false}");
    MakePage();
    Frames(1);
    EXPECT_EQ(engine::Screen::Width(), c.width);
    EXPECT_EQ(engine::Screen::Height(), c.height);
    EXPECT_EQ(TextOf(page->ResolutionDisplay), std::to_string(c.width) + "x" + std::to_string(c.height));
    // The limited multiplier is also what gets saved: for "-5" the preferences hold 384 / 1920 =
    // 0.2 afterwards.
    EXPECT_FLOAT_EQ(Stored()["ResolutionMultiplier"].get<float>(), c.width / 1920.0f);
    // The frame after Destroy lets the old page go before the next pass builds its own.
    engine::Destroy(&page->GetGameObject());
    Frames(1);
  }
}

TEST_F(SettingsPage, UnparsableTextGivesTheDefaultsAndStaysStoredUntilTheNextSave) {
  DynamicResolution::SystemEnabled = false;
  // The text breaks off after a complete Volume member, yet that 0.5 must not be used: the record
  // keeps its default of 1.0.
  Store("{\"Volume\": 0.5,");
  // The capture has to exist before the frame that runs Start, because the warning is logged while
  // loading.
  engine::LogCapture log;
  MakePage();
  Frames(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_FLOAT_EQ(SettingsManager::Current.Volume, 1.0f);
  EXPECT_FLOAT_EQ(SettingsManager::Current.ResolutionMultiplier, 360.0f / 1080.0f);
  // The slider handlers that the refresh ran saved the new record only if a value moved.
  vibrationToggle->OnClick.Invoke();
  EXPECT_EQ(Stored()["Vibration"], false);
}

TEST_F(SettingsPage, APageWithoutAResolutionSliderLoadsNothing) {
  Store("{\"Volume\":0.25}");
  MakePage();
  // MakePage always sets the slider, so it is removed here, before the frame in which Start looks
  // for it. Start then leaves the stored volume of 0.25 unread and the listener untouched.
  page->ResolutionSlider = nullptr;
  Frames(1);
  EXPECT_FLOAT_EQ(engine::audio::Audio::ListenerVolume(), 1.0f);
  EXPECT_FLOAT_EQ(SettingsManager::Current.Volume, 1.0f);
}

TEST_F(SettingsPage, DisablingThePageFlushesThePreferencesToDisk) {
  MakePage();
  Frames(1);
  vibrationToggle->OnClick.Invoke();
  // The click alone changes the preferences, and disabling the page is what must bring them to the
  // file, which is read here directly instead of through Preferences.
  page->GetGameObject().SetActive(false);
  std::ifstream in(engine::Preferences::Path());
  std::stringstream text;
  text << in.rdbuf();
  auto file = nlohmann::json::parse(text.str());
  ASSERT_TRUE(file.contains("Settings")) << text.str();
  // The file is a JSON object whose "Settings" member is a string that itself holds JSON, so it
  // takes a second parse to reach the record.
  EXPECT_EQ(nlohmann::json::parse(file["Settings"].get<std::string>())["Vibration"], false);
}

}  // namespace
}  // namespace settings_test
