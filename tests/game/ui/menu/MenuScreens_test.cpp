// The main menu's screen transitions and its buttons' highlight on a fake clock.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/core/Clock.h"
#include "game/puppet/MenuCamera.h"
#include "game/ui/menu/MenuButtonSelect.h"
#include "game/ui/menu/MenuScreenTransitions.h"
#include "game/ui/widgets/RectDimensionsChangeDetector.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

// Builds a 1280 x 720 canvas with three screens, each with its own CanvasGroup, plus the camera
// and the size detector. Tests create the component itself through Make, once the state it should
// start from is in place.
class MenuTransitionsTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    canvas = &RectTransform::Create("MenuCanvas");
    canvas->SetSizeDelta({1280, 720});
    detector = canvas->GetGameObject().AddComponent<Snippets::RectDimensionsChangeDetector>();
    main = &Screen("MainScreen", mainGroup);
    start = &Screen("StartScreen", startGroup);
    settings = &Screen("SettingsScreen", settingsGroup);
    camera = GameObject::Create("MenuCamera")->AddComponent<Gameplay::MenuCamera>();
    // Not zero, so both camera changes can be seen: going to a sub-screen sets the offset to 0 and
    // returning to the menu brings 1.5 back.
    camera->Offset = {1.5f, 0, 0};
  }
  RectTransform& Screen(const char* name, CanvasGroup*& group) {
    RectTransform& rt = RectTransform::Create(name, canvas);
    // The anchors stretch the screen over the canvas, so SizeDelta is what is added to the canvas
    // size. Zero means exactly canvas-sized, and an x of 1280 here means 2560 wide.
    rt.SetAnchors({0, 0}, {1, 1}, false);
    group = rt.GetGameObject().AddComponent<CanvasGroup>();
    return rt;
  }
  // The component on an inactive holder, made with `screens` as StartScreens.
  MenuScreenTransitions& Make(std::vector<GameObject*> screens = {}) {
    GameObject* holder = GameObject::Create("Transitions", nullptr);
    // The component must not start before its references are set. Switching the holder on at the
    // end lets it start with the screens, canvas and camera in place, and that is when it shows
    // the remembered screen.
    holder->SetActive(false);
    auto* m = holder->AddComponent<MenuScreenTransitions>();
    m->MenuScreen = main;
    m->MenuScreenGroup = mainGroup;
    m->StartScreen = start;
    m->StartScreenGroup = startGroup;
    m->SettingsScreen = settings;
    m->SettingsScreenGroup = settingsGroup;
    m->Canvas = canvas;
    m->Camera = camera;
    m->ResolutionDetector = detector;
    for (GameObject* s : screens) m->StartScreens.push_back(s);
    holder->SetActive(true);
    transitions = m;
    return *m;
  }
  // The order matters: the open-screen preference stores an index into this list, so 0 is the main
  // screen, 1 the start screen and 2 the settings.
  std::vector<GameObject*> Three() { return {&main->GetGameObject(), &start->GetGameObject(), &settings->GetGameObject()}; }
  static std::vector<bool> Shown(const std::vector<GameObject*>& screens) {
    std::vector<bool> shown;
    for (auto* s : screens) shown.push_back(s->ActiveSelf());
    return shown;
  }

  RectTransform* canvas = nullptr;
  Snippets::RectDimensionsChangeDetector* detector = nullptr;
  RectTransform *main = nullptr, *start = nullptr, *settings = nullptr;
  CanvasGroup *mainGroup = nullptr, *startGroup = nullptr, *settingsGroup = nullptr;
  Gameplay::MenuCamera* camera = nullptr;
  MenuScreenTransitions* transitions = nullptr;
};

TEST_F(MenuTransitionsTest, GoingToASubScreenFollowsTheCurveAndEndsExactly) {
  MenuScreenTransitions& m = Make();
  const float w = 1280;
  EXPECT_FLOAT_EQ(m.CanvasWidth(), w);
  EXPECT_EQ(camera->Offset, engine::Vec3(1.5f, 0, 0)) << "creation leaves the camera as the scene set it";
  m.GoToPlay();
  EXPECT_EQ(camera->Offset, engine::Vec3(0));
  EXPECT_TRUE(start->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(mainGroup->Alpha(), 1.0f) << "the first step shows the start values";
  EXPECT_FLOAT_EQ(start->AnchoredPosition().x, w);
  // The values fit a cubic ease in and out over one second: 4 * 0.25^3 = 0.0625 at a quarter, 0.5
  // halfway, and 1 - 0.5^3 / 2 = 0.9375 at three quarters. At 0.0625 the start screen stands at x
  // 1200, while the main screen is at -80 and 80 wider.
  for (float e : {0.0625f, 0.5f, 0.9375f}) {  // at 0.25, 0.5 and 0.75 s
    Frames(1, 0.25f);
    EXPECT_NEAR(mainGroup->Alpha(), 1 - e, 1e-5f);
    EXPECT_NEAR(startGroup->Alpha(), e, 1e-5f);
    EXPECT_NEAR(start->AnchoredPosition().x, (1 - e) * w, 1e-2f);
    EXPECT_NEAR(main->AnchoredPosition().x, -e * w, 1e-2f);
    EXPECT_NEAR(main->SizeDelta().x, e * w, 1e-2f);
    EXPECT_EQ(start->SizeDelta(), Vec2(0));
  }
  // The fourth quarter second completes the transition. Position and size are compared exactly
  // from here on, so the end values must be set outright and not left to rounding in the curve.
  Frames(1, 0.25f);
  EXPECT_EQ(main->AnchoredPosition(), Vec2(-w, 0));
  EXPECT_EQ(main->SizeDelta(), Vec2(w, 0));
  EXPECT_EQ(start->AnchoredPosition(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(mainGroup->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(startGroup->Alpha(), 1.0f);
  EXPECT_FALSE(main->GetGameObject().ActiveSelf());
  EXPECT_TRUE(start->GetGameObject().ActiveSelf());
}

TEST_F(MenuTransitionsTest, ASecondPressIsDroppedUntilAFrameAfterTheEnd) {
  MenuScreenTransitions& m = Make();
  m.GoToSettings();
  Frames(2, 0.25f);
  m.GoToMenuFromSettings();  // dropped
  Frames(2, 0.25f);           // end values applied
  EXPECT_FALSE(main->GetGameObject().ActiveSelf());
  m.GoToMenuFromSettings();  // still dropped: the frame after the end
  // The camera tells whether a press was taken: an accepted return to the menu restores 1.5 at
  // once, as seen below, so an offset still at 0 means the call was dropped.
  EXPECT_EQ(camera->Offset, engine::Vec3(0));
  // The transition lasts one frame longer than its movement. Without this frame the next call
  // would be dropped like the two before it.
  Frames(1);
  EXPECT_FALSE(m.Transitioning());
  m.GoToMenuFromSettings();
  EXPECT_EQ(camera->Offset, engine::Vec3(1.5f, 0, 0));
  EXPECT_TRUE(main->GetGameObject().ActiveSelf());
  Frames(4, 0.25f);
  EXPECT_TRUE(main->GetGameObject().ActiveSelf());
  EXPECT_FALSE(settings->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(mainGroup->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(settingsGroup->Alpha(), 0.0f);
  EXPECT_EQ(settings->AnchoredPosition(), Vec2(1280, 0));
  EXPECT_EQ(main->AnchoredPosition(), Vec2(0, 0));
}

TEST_F(MenuTransitionsTest, AWidthChangeAppliesToTheNextTransitionOnly) {
  MenuScreenTransitions& m = Make();
  m.GoToStartScreen();
  Frames(2, 0.25f);
  canvas->SetSizeDelta({1600, 900});
  // The test raises the detector's event itself, and the component takes up the new width at once,
  // even halfway through a transition.
  detector->OnDimensionsChanged.Raise();
  EXPECT_FLOAT_EQ(m.CanvasWidth(), 1600);
  Frames(2, 0.25f);
  // The running transition keeps the 1280 it started with; only the one after it uses 1600. Mixing
  // the two would make the screens jump in mid-slide.
  EXPECT_EQ(main->AnchoredPosition(), Vec2(-1280, 0));
  Frames(1);
  m.GoToMenuFromStartScreen();
  EXPECT_EQ(main->AnchoredPosition(), Vec2(-1600, 0));
}

TEST_F(MenuTransitionsTest, SwitchedOffMidTransitionItEndsThereAndTakesTheNextPress) {
  MenuScreenTransitions& m = Make();
  m.GoToPlay();
  Frames(1, 0.25f);
  // Only a quarter of the way in, where the curve has reached 0.0625. Switching off must jump to
  // the end values, or the menu would come back with two half-faded screens.
  m.GetGameObject().SetActive(false);
  EXPECT_FALSE(m.Transitioning());
  EXPECT_FALSE(main->GetGameObject().ActiveSelf());
  EXPECT_TRUE(start->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(startGroup->Alpha(), 1.0f);
  EXPECT_EQ(start->AnchoredPosition(), Vec2(0, 0));
  m.GetGameObject().SetActive(true);
  m.GoToMenuFromStartScreen();
  // Taken at once: after being switched off there is no closing frame to wait for, unlike a
  // transition that ran to its end.
  EXPECT_TRUE(m.Transitioning());
}

TEST_F(MenuTransitionsTest, TheRememberedScreenIsShownAtCreation) {
  struct Case {
    const char* stored;  // nullptr: none; else an int, or text that is no int
    std::vector<bool> shown;
  } cases[] = {
      {nullptr, {true, false, false}},
      {"1", {false, true, false}},
      {"2", {false, false, true}},
      {"5", {true, false, false}},   // out of range: entry 0, as on a first run
      {"-1", {true, false, false}},
      {"text", {true, false, false}},
  };
  for (const Case& c : cases) {
    // Needed in each round, because destroying the component at the end of the last one stored its
    // shown screen under the same key.
    engine::Preferences::DeleteAll();
    // The "text" case is stored as a string under a key normally holding an int. It needs its own
    // branch, since std::stoi would throw on it.
    if (c.stored && std::string(c.stored) == "text")
      engine::Preferences::SetString(MenuScreenTransitions::kOpenScreenPreference, c.stored);
    else if (c.stored)
      engine::Preferences::SetInt(MenuScreenTransitions::kOpenScreenPreference, std::stoi(c.stored));
    // All three start visible, so a screen found hidden afterwards was hidden by the component.
    for (auto* s : Three()) s->SetActive(true);
    Make(Three());
    EXPECT_EQ(Shown(Three()), c.shown) << (c.stored ? c.stored : "none");
    engine::DestroyImmediate(&transitions->GetGameObject());
  }
}

// The run writes the preferences out before it destroys its objects: the quit request
// itself stores the screen, so the next start opens on it.
TEST_F(MenuTransitionsTest, AQuitRequestStoresTheShownScreenBeforeAnythingIsDestroyed) {
  engine::Preferences::DeleteAll();
  engine::Runtime::ClearQuit();
  Make(Three());
  // The screens are switched by hand, without a transition. The stored index must therefore come
  // from what is active when the quit is requested, not from the last Go call.
  main->GetGameObject().SetActive(false);
  start->GetGameObject().SetActive(true);
  engine::Runtime::Quit();
  EXPECT_EQ(engine::Preferences::GetInt(MenuScreenTransitions::kOpenScreenPreference, -1), 1);
  engine::Runtime::ClearQuit();
  // Once destroyed it answers quits no more.
  engine::DestroyImmediate(&transitions->GetGameObject());
  // Destruction has just stored a screen too. Deleting the preferences afterwards means that a key
  // found below could only come from the second quit.
  engine::Preferences::DeleteAll();
  engine::Runtime::Quit();
  EXPECT_FALSE(engine::Preferences::HasKey(MenuScreenTransitions::kOpenScreenPreference));
  engine::Runtime::ClearQuit();
}

TEST_F(MenuTransitionsTest, DestructionStoresTheLastShownScreen) {
  engine::Preferences::DeleteAll();
  Make(Three());
  main->GetGameObject().SetActive(true);
  // With the main and settings screens both active, the later entry in the list wins, so 2 is
  // stored and not 0.
  settings->GetGameObject().SetActive(true);
  engine::DestroyImmediate(&transitions->GetGameObject());
  EXPECT_EQ(engine::Preferences::GetInt(MenuScreenTransitions::kOpenScreenPreference, -1), 2);
  // None shown: nothing written.
  engine::Preferences::DeleteAll();
  Make(Three());
  for (auto* s : Three()) s->SetActive(false);
  engine::DestroyImmediate(&transitions->GetGameObject());
  EXPECT_FALSE(engine::Preferences::HasKey(MenuScreenTransitions::kOpenScreenPreference));
}

class MenuButtonTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The highlight's animation needs the clock; the test without one, at the end, shows the
    // height staying where it was.
    Systems::Clock::Init();
    auto* src = GameObject::Create("Select")->AddComponent<engine::AudioSource>();
    auto* audio = GameObject::Create("AudioManager")->AddComponent<Systems::AudioManager>();
    audio->SoundFX = {{src, 1.0f, 1.0f}};
    // The handler checks the arguments of each sound played as well as counting it. The expected
    // 0.2 and 0.7 differ from the 1.0 values registered in SoundFX above.
    Systems::AudioManager::OnPlaySound.Add(engine::HandlerKey::Tagged(this, &sounds),
                                           [this](const std::string& name, bool skip, bool oneShot, float v, float p) {
                                             EXPECT_EQ(name, "Select");
                                             EXPECT_FALSE(skip);
                                             EXPECT_TRUE(oneShot);
                                             EXPECT_FLOAT_EQ(v, 0.2f);
                                             EXPECT_FLOAT_EQ(p, 0.7f);
                                             ++sounds;
                                           });
  }
  void TearDown() override {
    // OnPlaySound is static and the handler captures this fixture, so it must go, under the same
    // key, before the fixture is destroyed.
    Systems::AudioManager::OnPlaySound.Remove(engine::HandlerKey::Tagged(this, &sounds));
    EngineFixture::TearDown();
  }
  // Builds the button inactive and switches it on once its fields are set. image and rect then
  // point to the newest one; Make(false) adds no Button and leaves the button pointer as it was.
  MenuButtonSelect& Make(bool withButton = true) {
    RectTransform& rt = RectTransform::Create("Play");
    rt.GetGameObject().SetActive(false);
    rt.SetSizeDelta({400, 60});
    image = rt.GetGameObject().AddComponent<engine::ui::RawImage>();
    if (withButton) button = rt.GetGameObject().AddComponent<engine::ui::Button>();
    auto* b = rt.GetGameObject().AddComponent<MenuButtonSelect>();
    b->Image = image;
    b->Transform = &rt;
    b->StartingHeight = 60;
    b->SelectedHeight = 100;
    b->StartingColor = {0.2f, 0.2f, 0.2f, 1};
    b->SelectedColor = {1, 0.6f, 0.2f, 1};
    image->SetColor(b->StartingColor);
    rt.GetGameObject().SetActive(true);
    rect = &rt;
    return *b;
  }
  engine::PointerEventData pointer{};
  engine::BaseEventData selection{};
  engine::ui::RawImage* image = nullptr;
  engine::ui::Button* button = nullptr;
  RectTransform* rect = nullptr;
  int sounds = 0;
};

TEST_F(MenuButtonTest, AHighlightGrowsEasedAndTintsLinearly) {
  MenuButtonSelect& b = Make();
  b.OnPointerEnter(pointer);
  EXPECT_EQ(sounds, 1);
  Frames(2, 0.05f);  // 0.1 s
  // Halfway through the 0.2 s, the height has eased to 1 - 0.5^3 = 0.875 of its 40 units, which is
  // 95. The colour is linear, so red is at 0.2 + 0.5 * 0.8 = 0.6.
  EXPECT_NEAR(rect->SizeDelta().y, 60 + 0.875f * 40, 1e-3f);
  EXPECT_FLOAT_EQ(rect->SizeDelta().x, 400);
  EXPECT_NEAR(image->Color().x, 0.6f, 1e-5f);
  EXPECT_NEAR(image->Color().y, 0.4f, 1e-5f);
  Frames(2, 0.05f);  // 0.2 s: exact
  EXPECT_EQ(rect->SizeDelta().y, 100);
  EXPECT_EQ(image->Color(), b.SelectedColor);
  b.OnPointerEnter(pointer);  // a repeat does nothing
  b.OnSelect(selection);
  EXPECT_EQ(sounds, 1);
}

TEST_F(MenuButtonTest, LeavingEarlyReturnsFromWhereItStood) {
  MenuButtonSelect& b = Make();
  b.OnPointerEnter(pointer);
  Frames(1, 0.05f);
  // After 0.05 of 0.2 s the height should be near 83.1 and red near 0.4. The return has to start
  // from these values; starting from 100 would show as a jump.
  const float reached = rect->SizeDelta().y;
  const float reachedRed = image->Color().x;
  b.OnPointerExit(pointer);
  EXPECT_FLOAT_EQ(rect->SizeDelta().y, reached) << "the return starts where the highlight stood";
  EXPECT_FLOAT_EQ(image->Color().x, reachedRed);
  // Half a second outlasts both animations, so a highlight still running beside the return would
  // have had time to pull the height away from 60.
  Frames(10, 0.05f);
  EXPECT_EQ(rect->SizeDelta().y, 60) << "the highlight stopped and did not complete";
  EXPECT_EQ(image->Color(), b.StartingColor);
  EXPECT_EQ(sounds, 1) << "no sound on the return";
}

TEST_F(MenuButtonTest, OnlyAnAllowedInteractableButtonHighlights) {
  MenuButtonSelect& inert = Make();
  button->SetInteractable(false);
  inert.OnPointerEnter(pointer);
  EXPECT_FALSE(inert.Highlighted());
  MenuButtonSelect& bare = Make(false);
  bare.OnSelect(selection);
  EXPECT_TRUE(bare.Highlighted()) << "an object without a button highlights";
  MenuButtonSelect& off = Make();
  off.OnPointerEnter(pointer);
  // Active set to false blocks new highlights only. The exit must still work, or a button switched
  // off under the pointer would stay highlighted.
  off.Active = false;
  off.OnPointerExit(pointer);
  EXPECT_FALSE(off.Highlighted()) << "a highlighted button still returns";
  off.OnPointerEnter(pointer);
  EXPECT_FALSE(off.Highlighted());
  // One sound from the bare object and one from the last button's first highlight; the
  // non-interactable button and the blocked second enter add none.
  EXPECT_EQ(sounds, 2);
}

TEST_F(MenuButtonTest, TheScrollEasesToTheNearestWholeOffsetThenRests) {
  struct Case {
    // Halves go to the even neighbour: 2.5 goes to 2 but 3.5 goes to 4. Rounding halves upwards
    // would send 2.5 to 3 and fail.
    float offset, to;
  } cases[] = {{2.4f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.6f, -1}};
  for (const Case& c : cases) {
    MenuButtonSelect& b = Make();
    // With no scroll speed, the offset set by hand below is still exactly that when the exit
    // begins.
    b.Speed = 0;
    b.OnPointerEnter(pointer);
    Frames(4, 0.05f);
    image->SetUvRect({c.offset, 0, 1, 1});
    b.OnPointerExit(pointer);
    Frames(2, 0.05f);  // e = 0.875
    // For 2.4 this expects 2.4 + 0.875 * (2 - 2.4) = 2.05, the same curve as the height at half
    // time.
    EXPECT_NEAR(image->UvRect().x, c.offset + 0.875f * (c.to - c.offset), 1e-4f) << c.offset;
    Frames(2, 0.05f);
    // The offset rests at 0, not at the whole number it eased to: 3.5 runs to 4 and is then set to
    // 0. On a repeating texture the two look alike.
    EXPECT_EQ(image->UvRect().x, 0.0f);
  }
}

TEST_F(MenuButtonTest, TheTextureScrollsWhileHighlighted) {
  MenuButtonSelect& b = Make();
  b.Speed = 2;
  b.OnPointerEnter(pointer);
  Frames(3, 0.1f);
  // Speed is in offset units per second: 2 * 0.3 s = 0.6. The 0.3 s outlasts the 0.2 s growth, so
  // the scroll has to go on after the button reaches full size.
  EXPECT_NEAR(image->UvRect().x, 0.6f, 1e-4f);
  EXPECT_EQ(image->UvRect().z, 1.0f);
}

TEST_F(MenuButtonTest, SwitchedOffWhileHighlightedItsReturnRunsToTheEnd) {
  MenuButtonSelect& b = Make();
  b.OnPointerEnter(pointer);
  Frames(4, 0.05f);
  rect->GetGameObject().SetActive(false);
  EXPECT_FALSE(b.Highlighted());
  // The object stays inactive during these frames, so the return can't depend on the button's own
  // updates. It must finish while hidden, or the button would reappear half highlighted.
  Frames(4, 0.05f);
  EXPECT_EQ(rect->SizeDelta().y, 60);
  EXPECT_EQ(image->Color(), b.StartingColor);
}

TEST_F(MenuButtonTest, AButtonDestroyedMidAnimationEndsItQuietly) {
  MenuButtonSelect& b = Make();
  b.OnPointerEnter(pointer);
  engine::DestroyImmediate(&rect->GetGameObject());
  // Runs past the 0.2 s the animation would have taken. The test passes if no remaining step
  // touches the destroyed button.
  Frames(6, 0.05f);
  SUCCEED();
}

TEST(MenuButtonWithoutClock, HighlightsWithoutAnimating) {
  engine::Engine::Get().Reset();
  // A plain TEST without the fixture, so it clears the engine and the clock itself; a clock left
  // by an earlier test would let the highlight animate.
  Systems::Clock::ResetForTests();
  RectTransform& rt = RectTransform::Create("Play");
  rt.SetSizeDelta({400, 60});
  auto* b = rt.GetGameObject().AddComponent<MenuButtonSelect>();
  b->Transform = &rt;
  b->SelectedHeight = 100;
  engine::PointerEventData e{};
  b->OnPointerEnter(e);
  EXPECT_TRUE(b->Highlighted());
  // A single 0.5 s frame would complete the 0.2 s growth if it were running, so a height still at
  // 60 shows that only the highlighted state changed.
  engine::Engine::Get().RunFrame(0.5f);
  EXPECT_EQ(rt.SizeDelta().y, 60);
  engine::Engine::Get().Reset();
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
