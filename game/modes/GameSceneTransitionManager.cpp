/*
 * Runs the fades and root swaps between menu, desktop and time attack as coroutines, one at a
 * time. Requests check running_, then Begin() starts a routine that fades out, swaps roots behind
 * the opaque canvas, calls the mode's start or exit, and fades in; FadeIn clears running_ at its
 * end. EnterSimulation and EnterTimeAttack stop any such routine and switch the roots directly. On
 * the way to the menu the state is saved before the mode is shut down.
 */
#include "game/modes/GameSceneTransitionManager.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "game/core/Clock.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/SettingsManager.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager, "GameSceneTransitionManager");

namespace Varnholt::Strideon::Gameplay::Managers {

using Systems::Clock;

namespace {

void SetObjectActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (auto* go = ref.Get()) go->SetActive(active);
}

float SettingsVolume() { return SettingsManager::Current.Volume; }

bool TimeAttack() { return TimeAttackManager::TimeAttackModeActive; }

// Runs a mode's Init or Exit; a fault is logged and the transition goes on.
template <class F>
void Guarded(const char* what, F&& f) {
  // Catching here lets the calling routine go on to FadeIn, which hides the canvas and clears
  // running_; an exception passing through the routine would skip both. Types not derived from
  // std::exception are not caught.
  try {
    f();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("GameSceneTransitionManager: ") + what + " failed: " + e.what());
  }
}

}  // namespace

GameSceneTransitionManager* GameSceneTransitionManager::Instance() {
  auto found = engine::FindObjectsOfType<GameSceneTransitionManager>(true);
  return found.empty() ? nullptr : found.front();
}

void GameSceneTransitionManager::Awake() {
  // The test keeps this from starting a second routine over one begun before Awake.
  if (!running_) Begin(FadeInRoutine(FadeDuration));
}

void GameSceneTransitionManager::OnEnable() {
  engine::Runtime::OnQuitRequested().Add(this, &GameSceneTransitionManager::OnQuitRequested);
}

void GameSceneTransitionManager::OnDisable() {
  engine::Runtime::OnQuitRequested().Remove(this, &GameSceneTransitionManager::OnQuitRequested);
  // Routines end with the object: no transition is left half done.
  running_ = false;
}

void GameSceneTransitionManager::Begin(engine::Routine routine) {
  // Set before the routine starts, so a routine that runs its first step at once already counts as
  // a transition.
  running_ = true;
  active_ = StartRoutine(std::move(routine));
}

void GameSceneTransitionManager::StartGameFromMenu(float pause) {
  if (running_) return;
  // Counts starts of play only; GoToMenu does not touch it.
  ++starts_;
  Begin(StartGameRoutine(FadeDuration, pause));
}

void GameSceneTransitionManager::GoToMenu(float pause) {
  if (running_) return;
  Begin(GoToMenuRoutine(FadeDuration, pause));
}

void GameSceneTransitionManager::StartNewGame() {
  // StartGameFromMenu makes the same test, but too late: an ignored request would already have
  // created a new save.
  if (running_) return;
  IO::SaveSystem::NewSave();
  StartGameFromMenu(3.0f);
}

void GameSceneTransitionManager::EnterSimulation() {
  // FadeInRoutine reads this after its first frame, so a start-up fade begun later, for instance
  // when this is called before Awake, still leaves SimScene on.
  keepSimulation_ = true;
  // No fade from the start: the simulation shows at once.
  StopRoutine(active_);
  // The stopped routine can no longer clear the flag itself, and a set flag would block later
  // requests.
  running_ = false;
  SetOpacity(0);
  if (auto* group = LoadingCanvas.Get()) group->GetGameObject().SetActive(false);
  SetObjectActive(MenuScene1, false);
  SetObjectActive(MenuScene2, false);
  SetObjectActive(SimScene, true);
  GameScreenManager::Playing = true;
}

void GameSceneTransitionManager::EnterTimeAttack() {
  EnterSimulation();
  // Time attack's own flag says when the run plays.
  GameScreenManager::Playing = false;
  SetObjectActive(TimeAttackScene, true);
  if (TimeAttackManager* ta = TimeAttackManager::Instance()) Guarded("time attack's start", [&] { ta->Init(); });
}

void GameSceneTransitionManager::SetOpacity(float opacity) {
  if (auto* group = LoadingCanvas.Get()) group->SetAlpha(opacity);
}

void GameSceneTransitionManager::SetStatus(const std::string& text, bool spinner) {
  if (auto* label = LoadingText.Get()) label->SetText(text);
  SetObjectActive(LoadingIndicator, spinner);
}

engine::Routine GameSceneTransitionManager::FadeOut(float duration) {
  if (auto* group = LoadingCanvas.Get()) group->GetGameObject().SetActive(true);
  SetObjectActive(LoadingIndicator, false);
  // With a duration of 1, t = 0.25 gives opacity 0.25 and three quarters of the settings volume.
  // The loop ends without reaching full opacity, so the end values are set outright after it. A
  // duration of 0 skips the loop and with it the division.
  float t = 0;
  while (t < duration) {
    const float opacity = std::clamp(t / duration, 0.0f, 1.0f);
    SetOpacity(opacity);
    engine::AudioListener::SetVolume((1.0f - opacity) * SettingsVolume());
    co_await engine::WaitFrame{};
    t += engine::Time::DeltaTime();
  }
  SetOpacity(1);
  engine::AudioListener::SetVolume(0);
  // Holds the opaque canvas for one more frame before the caller swaps the roots behind it.
  co_await engine::WaitFrame{};
}

engine::Routine GameSceneTransitionManager::FadeIn(float duration) {
  float t = 0;
  while (t < duration) {
    const float opacity = std::clamp(1.0f - t / duration, 0.0f, 1.0f);
    SetOpacity(opacity);
    engine::AudioListener::SetVolume((1.0f - opacity) * SettingsVolume());
    co_await engine::WaitFrame{};
    t += engine::Time::DeltaTime();
  }
  SetOpacity(0);
  engine::AudioListener::SetVolume(SettingsVolume());
  if (auto* group = LoadingCanvas.Get()) group->GetGameObject().SetActive(false);
  co_await engine::WaitFrame{};
  // Cleared as the last step; from here a new request is accepted.
  running_ = false;
}

engine::Routine GameSceneTransitionManager::FadeInRoutine(float duration) {
  if (auto* group = LoadingCanvas.Get()) group->GetGameObject().SetActive(true);
  SetObjectActive(LoadingIndicator, false);
  Clock::SetRunInputUpdate(false);
  co_await engine::WaitFrame{};
  // The start-up has woken the simulation with the other roots; the game starts at the menu.
  // The task's puppet held physics for its first input as it woke, and the menu's puppet
  // and thrown cubes need it running, as they get it on a return from play.
  if (!keepSimulation_) {
    SetObjectActive(SimScene, false);
    Clock::AutoSimulatePhysics = true;
  }
  float t = 0;
  while (t < duration) {
    SetOpacity(std::clamp(1.0f - t / duration, 0.0f, 1.0f));
    co_await engine::WaitFrame{};
    t += engine::Time::DeltaTime();
  }
  SetOpacity(0);
  if (auto* group = LoadingCanvas.Get()) group->GetGameObject().SetActive(false);
  co_await engine::WaitFrame{};
  running_ = false;
}

engine::Routine GameSceneTransitionManager::StartGameRoutine(float duration, float pause) {
  co_await engine::WaitFrame{};
  co_await FadeOut(duration);
  if (!TimeAttack()) SetStatus(kStartingText, true);
  SetObjectActive(MenuScene1, false);
  SetObjectActive(MenuScene2, false);
  // Real time, so the pause ends even if game time stands still.
  co_await engine::WaitRealSeconds{pause};
  if (TimeAttack()) {
    SetObjectActive(SimScene, true);
    SetObjectActive(TimeAttackScene, true);
    // The roots go on first, so the objects Init works with are active when it runs.
    if (TimeAttackManager* ta = TimeAttackManager::Instance()) Guarded("time attack's start", [&] { ta->Init(); });
  } else {
    SetObjectActive(ScreenScene, true);
    if (GameScreenManager* screen = ScreenManager.Get()) Guarded("the desktop's start", [&] { screen->Init(); });
  }
  SetStatus("", false);
  co_await FadeIn(duration);
}

engine::Routine GameSceneTransitionManager::GoToMenuRoutine(float duration, float pause) {
  if (TimeAttack()) {
    // Saved before the fade, while the mode is still up: the desktop's Shutdown stops the music,
    // and a capture taken after it would store the music as stopped.
    IO::SaveSystem::SaveGame(false, nullptr);
  } else if (GameScreenManager* screen = ScreenManager.Get()) {
    screen->SaveStates();
  }
  co_await engine::WaitFrame{};
  co_await FadeOut(duration);
  if (!TimeAttack()) SetStatus(kShuttingDownText, true);
  if (TimeAttack()) {
    // Exit runs while the root is still active. The routine does not read TimeAttack() after this
    // point, so it makes no difference here if Exit changes the flag.
    if (TimeAttackManager* ta = TimeAttackManager::Instance()) Guarded("time attack's exit", [&] { ta->Exit(); });
    SetObjectActive(TimeAttackScene, false);
  } else {
    if (GameScreenManager* screen = ScreenManager.Get()) Guarded("the desktop's shut-down", [&] { screen->Shutdown(); });
    SetObjectActive(ScreenScene, false);
  }
  SetObjectActive(SimScene, false);
  if (TaskManager* tm = TaskManager::Instance()) tm->Deactivate();
  co_await engine::WaitRealSeconds{pause};
  // A desktop left paused has set RunUpdate to false through SetPlay(false), and the menu needs
  // clock and physics running.
  Clock::RunUpdate = true;
  Clock::AutoSimulatePhysics = true;
  SetObjectActive(MenuScene1, true);
  SetStatus("", false);
  co_await FadeIn(duration);
}

void GameSceneTransitionManager::OnQuitRequested() {
  if (TimeAttack()) {
    // Only a time-attack run entered through the transitions has its slot to keep.
    if (TimeAttackScene.Get() && TimeAttackScene->ActiveSelf()) IO::SaveSystem::SaveGame(false, nullptr);
    return;
  }
  GameScreenManager* screen = ScreenManager.Get();
  // Outside the desktop its windows may not hold the slot's layout, and a capture then would
  // overwrite the stored one.
  if (screen && screen->Entered()) screen->SaveStates();
}

void GameSceneTransitionManager::Visit(engine::FieldVisitor& v) {
  v.Field("SimScene", SimScene);
  v.Field("ScreenScene", ScreenScene);
  v.Field("TimeAttackScene", TimeAttackScene);
  v.Field("MenuScene1", MenuScene1);
  v.Field("MenuScene2", MenuScene2);
  v.Field("LoadingCanvas", LoadingCanvas);
  v.Field("LoadingIndicator", LoadingIndicator);
  v.Field("ScreenManager", ScreenManager);
  v.Field("LoadingText", LoadingText);
  v.Field("FadeDuration", FadeDuration);
}

}  // namespace Varnholt::Strideon::Gameplay::Managers

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {
// The transitions as the menu's and the desktop's buttons call them.
struct TransitionMethods {
  // Runs at static initialisation through gTransitionMethods, so the names exist before a scene's
  // buttons need them. The cast to T relies on the first string being this component's type name.
  TransitionMethods() {
    using engine::ui::UiMethods;
    using T = GameSceneTransitionManager;
    // The call without arguments picks the overload with the 3 s pause; GoToMenu's gives 2 s.
    UiMethods::Register("GameSceneTransitionManager", "StartGameFromMenu",
                        [](engine::Component& c, const engine::ui::EventArg&) { static_cast<T&>(c).StartGameFromMenu(); });
    UiMethods::Register("GameSceneTransitionManager", "GoToMenu",
                        [](engine::Component& c, const engine::ui::EventArg&) { static_cast<T&>(c).GoToMenu(); });
    UiMethods::Register("GameSceneTransitionManager", "StartNewGame",
                        [](engine::Component& c, const engine::ui::EventArg&) { static_cast<T&>(c).StartNewGame(); });
    // The menu's Quit: the same request as closing the window.
    UiMethods::Register("GameSceneTransitionManager", "Quit",
                        [](engine::Component&, const engine::ui::EventArg&) { engine::Runtime::Quit(); });
  }
} gTransitionMethods;
}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Managers
