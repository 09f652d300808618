#pragma once
// Switches the Game scene between the menu, the desktop of a save slot and time attack
// behind a full-screen loading canvas: the canvas fades in (game time) while the sound
// fades out, the roots are swapped during a pause of real time, the mode starts or shuts
// down, and the canvas fades out while the sound returns. One transition at a time; a
// request while one runs is ignored. At the scene's start the canvas fades away.
//
// Menu to play: 1 s fade, "Starting..." for 3 s, 1 s fade. Play to menu: the layout and
// slot are saved first, 1 s fade, "Shutting down..." for 2 s, the clock and physics run
// again, 1 s fade. In time attack neither text nor spinner shows. A mode's Init that
// throws is logged and the fade still completes.
//
// A quit request (window closed, Ctrl+Q, the menu's Quit) stores what was played at
// once: the desktop's layout and slot while the desktop is entered, the hidden slot in
// time attack. The runner then drains the save worker.
// Main thread only.
#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace Varnholt::Strideon::Gameplay::Managers {

class GameScreenManager;

class GameSceneTransitionManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GameSceneTransitionManager")

  static constexpr const char* kStartingText = "Starting...";
  static constexpr const char* kShuttingDownText = "Shutting down...";

  // ---- Scene settings ----
  engine::Ref<engine::GameObject> SimScene;
  engine::Ref<engine::GameObject> ScreenScene;
  engine::Ref<engine::GameObject> TimeAttackScene;
  engine::Ref<engine::GameObject> MenuScene1;
  engine::Ref<engine::GameObject> MenuScene2;
  engine::Ref<engine::ui::CanvasGroup> LoadingCanvas;
  engine::Ref<engine::GameObject> LoadingIndicator;
  engine::Ref<GameScreenManager> ScreenManager;
  engine::Ref<engine::ui::Text> LoadingText;
  // Seconds of each fade (1 in the game; tests set other lengths).
  float FadeDuration = 1.0f;

  // The live one (the first found, inactive ones included), or none.
  static GameSceneTransitionManager* Instance();

  void StartGameFromMenu() { StartGameFromMenu(3.0f); }
  void StartGameFromMenu(float pause);
  void GoToMenu() { GoToMenu(2.0f); }
  void GoToMenu(float pause);
  // A new save slot with a random key, then the desktop (nothing while a transition runs).
  void StartNewGame();
  bool Transitioning() const { return running_; }
  // Transitions begun (tests and the run report).
  int Starts() const { return starts_; }

  // Shows the simulation straight away, without menu or desktop (a task chosen on the
  // command line): the menu roots off, the simulation kept on and playing. The scene's
  // start-up switches the simulation on with its other roots (so its objects wake and
  // start as in any scene); the scene's first frame switches it off again unless this
  // was called.
  void EnterSimulation();
  // Starts time attack straight away, its variant's flags already set (a variant chosen on
  // the command line): as the menu's start does behind its fade, without the fade: the
  // simulation and time attack's root on, time attack's Init.
  void EnterTimeAttack();

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine FadeInRoutine(float duration);
  engine::Routine StartGameRoutine(float duration, float pause);
  engine::Routine GoToMenuRoutine(float duration, float pause);
  engine::Routine FadeOut(float duration);
  engine::Routine FadeIn(float duration);
  void Begin(engine::Routine routine);
  void SetOpacity(float opacity);
  void SetStatus(const std::string& text, bool spinner);
  void OnQuitRequested();

  bool running_ = false;
  bool keepSimulation_ = false;
  int starts_ = 0;
  engine::RoutineHandle active_{};
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
