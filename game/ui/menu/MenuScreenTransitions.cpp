/*
 * Runs the slide and cross-fade between menu screens as one coroutine whose layout depends on a
 * single progress value. The GoTo methods feed Begin, which records the move in running_ and
 * starts Transition; that calls Apply each frame and Finish at the end. A set activeTransition_
 * marks the menu as busy, while running_ lets OnDisable complete a move whose coroutine was cut
 * off. Separately, Awake and StoreShownScreen carry the open entry of StartScreens from one run to
 * the next.
 */
#include "game/ui/menu/MenuScreenTransitions.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"
#include "game/core/Easing.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::MenuScreenTransitions, "MenuScreenTransitions");

namespace Varnholt::Strideon::UI {

using engine::Vec2;

void MenuScreenTransitions::Visit(engine::FieldVisitor& v) {
  v.Field("MenuScreen", MenuScreen);
  v.Field("MenuScreenGroup", MenuScreenGroup);
  v.Field("SettingsScreen", SettingsScreen);
  v.Field("StartScreen", StartScreen);
  v.Field("SettingsScreenGroup", SettingsScreenGroup);
  v.Field("StartScreenGroup", StartScreenGroup);
  v.Field("Canvas", Canvas);
  v.Field("Camera", Camera);
  v.Field("ResolutionDetector", ResolutionDetector);
  v.Field("StartScreens", StartScreens);
}

void MenuScreenTransitions::Awake() {
  if (auto* detector = ResolutionDetector.Get()) {
    detector->OnDimensionsChanged.Add(this, &MenuScreenTransitions::UpdateCanvasWidth);
    // Remembers the detector actually subscribed to, so OnDestroy unsubscribes from that one even
    // if ResolutionDetector has changed since.
    subscribed_ = detector;
  }
  // The detector reports changes, so the first width has to be measured here; otherwise a move
  // could start with a width of 0.
  UpdateCanvasWidth();
  // The run stores the preferences before its objects go, so the shown screen is
  // written at the quit request as well as at destruction.
  engine::Runtime::OnQuitRequested().Add(this, &MenuScreenTransitions::StoreShownScreen);
  const int count = static_cast<int>(StartScreens.size());
  int open = engine::Preferences::GetInt(kOpenScreenPreference, 0);
  // With three entries, a stored 3 or -1 opens entry 0.
  if (open < 0 || open >= count) open = 0;  // as on a first run
  for (int i = 0; i < count; ++i)
    if (auto* screen = StartScreens[i].Get()) screen->SetActive(i == open);
}

void MenuScreenTransitions::OnDestroy() {
  if (auto* detector = subscribed_.Get()) detector->OnDimensionsChanged.Remove(this, &MenuScreenTransitions::UpdateCanvasWidth);
  // The quit event belongs to the runtime, not to this object, so a handler left on it would
  // outlast the component.
  engine::Runtime::OnQuitRequested().Remove(this, &MenuScreenTransitions::StoreShownScreen);
  StoreShownScreen();
}

void MenuScreenTransitions::StoreShownScreen() {
  int shown = -1;
  // ActiveSelf looks at the entry's own switch, so an entry still counts while a parent object is
  // hidden. If several are on, the last one wins.
  for (int i = 0; i < static_cast<int>(StartScreens.size()); ++i)
    if (auto* screen = StartScreens[i].Get(); screen && screen->ActiveSelf()) shown = i;
  if (shown >= 0) engine::Preferences::SetInt(kOpenScreenPreference, shown);
}

void MenuScreenTransitions::OnEnable() {
  // A pad's or the arrows' first move selects the shown screen's first button.
  if (auto* events = engine::ui::EventSystem::Current()) events->NavigationArea = &GetGameObject();
}

void MenuScreenTransitions::OnDisable() {
  // Cleared only while it still points here, since another object may have become the navigation
  // area in the meantime.
  if (auto* events = engine::ui::EventSystem::Current(); events && events->NavigationArea.Get() == &GetGameObject())
    events->NavigationArea.Reset();
  // The routine stops with its object: finish the transition here, so the menu is neither
  // stuck nor left between screens.
  if (!activeTransition_) return;
  StopRoutine(activeTransition_);
  activeTransition_ = {};
  // Comes after the routine is stopped, so no later frame can overwrite the end values.
  if (running_) Finish(*running_);
  running_.reset();
}

void MenuScreenTransitions::UpdateCanvasWidth() {
  if (auto* canvas = Canvas.Get()) canvasWidth_ = canvas->GetRect().width;
}

void MenuScreenTransitions::GoToStartScreen() { Begin(true, StartScreen.Get(), StartScreenGroup.Get()); }
void MenuScreenTransitions::GoToSettings() { Begin(true, SettingsScreen.Get(), SettingsScreenGroup.Get()); }
void MenuScreenTransitions::GoToMenuFromStartScreen() { Begin(false, StartScreen.Get(), StartScreenGroup.Get()); }
void MenuScreenTransitions::GoToMenuFromSettings() { Begin(false, SettingsScreen.Get(), SettingsScreenGroup.Get()); }

void MenuScreenTransitions::Begin(bool toScreen, engine::ui::RectTransform* screen, engine::ui::CanvasGroup* group) {
  // Routines stop with their object, so none is started while it is inactive.
  if (activeTransition_ || !GetGameObject().ActiveInHierarchy()) return;
  // The width is copied into the move, so a resize during the slide takes effect only with the
  // next transition.
  Move move{toScreen, screen, group, canvasWidth_};
  running_ = move;
  activeTransition_ = StartRoutine(Transition(kDuration, move));
  // No handle means that nothing will run, so the recorded move is taken back and the menu stays
  // idle.
  if (!activeTransition_) running_.reset();
}

void MenuScreenTransitions::Apply(const Move& m, float e) {
  const float w = m.width;
  auto* main = MenuScreen.Get();
  auto* screen = m.screen.Get();
  // Both directions share one layout. With a width of 1920 and e = 0.25, going to the sub-screen
  // gives s = 0.25: the main screen at -480 with alpha 0.75, the sub-screen at 1440 with alpha
  // 0.25. Going back at the same e gives s = 0.75, so they stand at -1440 and 480.
  const float s = m.toScreen ? e : 1 - e;  // 0 with the main screen shown, 1 with the sub-screen
  if (main) {
    main->SetAnchoredPosition({-w * s, 0});
    main->SetSizeDelta({w * s, 0});
  }
  if (screen) {
    screen->SetAnchoredPosition({w * (1 - s), 0});
    screen->SetSizeDelta({0, 0});
  }
  if (auto* g = MenuScreenGroup.Get()) g->SetAlpha(1 - s);
  if (auto* g = m.group.Get()) g->SetAlpha(s);
}

void MenuScreenTransitions::Finish(const Move& m) {
  // Progress 1 is the end in either direction, because Apply turns it round for the way back.
  Apply(m, 1);
  // The screen being left is switched off only now; both have to be active while they slide and
  // fade.
  if (auto* main = MenuScreen.Get()) main->GetGameObject().SetActive(!m.toScreen);
  if (auto* screen = m.screen.Get()) screen->GetGameObject().SetActive(m.toScreen);
}

engine::Routine MenuScreenTransitions::Transition(float duration, Move move) {
  if (auto* main = MenuScreen.Get()) main->GetGameObject().SetActive(true);
  if (auto* screen = move.screen.Get()) screen->GetGameObject().SetActive(true);
  // The camera's offset is set once at the start and does not follow the curve.
  if (auto* camera = Camera.Get()) camera->Offset = {move.toScreen ? 0.0f : kMainScreenCameraShift, 0, 0};
  const Utils::EaseFunction curve = Utils::Easing::GetEasingFunction(Utils::EaseType::EaseInOutCubic);
  float timer = 0;
  while (timer < duration) {
    const float t = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 0.0f;
    // At 0.25 s of 1 s the cubic curve stands at 0.0625, so a 1920-wide main screen has moved only
    // 120 units.
    Apply(move, std::clamp(curve(0, 1, t), 0.0f, 1.0f));
    co_await engine::WaitFrame{};
    timer += engine::Time::DeltaTime();
  }
  Finish(move);
  // Also makes the routine suspend at least once, so the handle is cleared after Begin has stored
  // it even if the loop above never runs.
  co_await engine::WaitFrame{};
  activeTransition_ = {};
  running_.reset();
}

namespace {
// The operations as the menu's buttons call them.
struct MenuScreenTransitionsMethods {
  MenuScreenTransitionsMethods() {
    using engine::ui::UiMethods;
    // Wraps a member function in the form UiMethods calls. The cast relies on the component being
    // of the type registered under this name.
    auto on = [](void (MenuScreenTransitions::*op)()) {
      return [op](engine::Component& c, const engine::ui::EventArg&) { (static_cast<MenuScreenTransitions&>(c).*op)(); };
    };
    UiMethods::Register("MenuScreenTransitions", "GoToStartScreen", on(&MenuScreenTransitions::GoToStartScreen));
    UiMethods::Register("MenuScreenTransitions", "GoToPlay", on(&MenuScreenTransitions::GoToPlay));
    UiMethods::Register("MenuScreenTransitions", "GoToSettings", on(&MenuScreenTransitions::GoToSettings));
    UiMethods::Register("MenuScreenTransitions", "GoToMenuFromStartScreen",
                        on(&MenuScreenTransitions::GoToMenuFromStartScreen));
    UiMethods::Register("MenuScreenTransitions", "GoToMenuFromSettings",
                        on(&MenuScreenTransitions::GoToMenuFromSettings));
  }
} gMenuScreenTransitionsMethods;
}  // namespace

}  // namespace Varnholt::Strideon::UI
