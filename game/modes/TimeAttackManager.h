#pragma once
// Time attack: the second way of playing the tasks. The simulation fills the screen, the
// player picks an open task from the level list (single), plays the list through
// (aggregate) or the endless evaluation levels (endless), and every pass is measured
// against the personal best in the hidden slot "TimeAttack"; list tasks' times go to
// their leaderboards, the count of evaluation levels passed to "CompletedLevels".
//
// The play flags are static and read by the puppet, the task flow and the list rows.
// The component under the time-attack root is the live manager (Instance). Init waits
// for the hidden slot that SetTimeAttack(true) loads (it runs on the save worker's
// answer), so no value is read from or written into another slot. A pass shows the
// completion lines, waits two seconds of game time (pause, the list, the level moves,
// the restart and the leaderboard blocked), then shows the completion screen and saves
// the slot. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/SerializableDictionary.h"
#include "game/modes/ReplayManager.h"

namespace engine {
class GameObject;
class Transform;
class Camera;
}  // namespace engine
namespace engine::ui {
class Text;
class ScrollRect;
class Slider;
class Canvas;
}  // namespace engine::ui
namespace Varnholt::Strideon::Resources::Tasks {
class Task;
}
namespace Varnholt::Strideon::UI {
class UITaskSelectSlot;
}
namespace Varnholt::Strideon::Gameplay {
class MusicPlayer;
}
namespace Varnholt::Strideon::Gameplay::Controls {
class VideoPlayerController;
class TimeAttackController;
class TouchButton;
class GamepadMouse;
}  // namespace Varnholt::Strideon::Gameplay::Controls

namespace Varnholt::Strideon::Gameplay::Managers {

class TimeAttackManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TimeAttackManager")
  using Task = Resources::Tasks::Task;

  // The code prefix of the evaluation levels ("Eval_0007").
  static constexpr const char* kEvaluationPrefix = "Eval_";
  static constexpr const char* kCompletedLevels = "CompletedLevels";
  // Game seconds between a pass and the completion screen.
  static constexpr float kCompletionWait = 2.0f;

  // ---- Flags ----
  static inline bool TimeAttackModeActive = false;
  static inline bool AggregateTime = false;
  static inline bool EndlessMode = false;
  // A run is in play: not paused, no menu screen shown.
  static inline bool Playing = false;

  // TimeAttackModeActive = active; when on, the hidden slot is loaded (DrawTasks follows).
  static void SetTimeAttack(bool active);
  static void SetTimeAttackMode(bool on) { AggregateTime = on; }
  static void SetEndlessMode(bool on) { EndlessMode = on; }

  // The live manager, or none.
  static TimeAttackManager* Instance() { return instance_; }
  // Makes `manager` (or none) the live one; the caller keeps it alive while installed.
  static void Install(TimeAttackManager* manager) { instance_ = manager; }
  // Open evaluation levels: stored "levelsCompleted" + 5, as the last endless list set it
  // (0 before any).
  static int LevelsAvailable() { return levelsAvailable_; }

  // ---- Scene references ----
  engine::Ref<engine::GameObject> TaskSelectScreen;
  engine::Ref<engine::GameObject> PauseScreen;
  engine::Ref<engine::GameObject> MusicPlayerUI;
  engine::Ref<engine::GameObject> LeaderboardScreen;
  engine::Ref<engine::GameObject> TaskCompletedScreen;
  engine::Ref<engine::ui::Text> TaskCompletedScreenTitle;
  engine::Ref<engine::ui::Text> TaskCompletedNextButtonTitle;
  engine::Ref<engine::ui::Text> TaskCompletedName;
  engine::Ref<engine::ui::Text> TaskCompletedTime;
  engine::Ref<engine::ui::ScrollRect> TaskSelectScrollView;
  engine::Ref<engine::Transform> LeaderboardParent;
  std::vector<engine::Ref<engine::ui::Text>> TaskSelectText;
  engine::Ref<UI::UITaskSelectSlot> TaskPrefab;
  engine::Ref<engine::Transform> TaskParent;
  // The camera of the simulation and the object of its canvas (the task's info panel):
  // time attack draws both straight to the screen.
  engine::Ref<engine::Camera> SimCamera;
  engine::Ref<engine::GameObject> SimOverlay;
  engine::Ref<Controls::GamepadMouse> MouseControl;
  engine::Ref<ReplayManager> Replays;
  engine::Ref<Gameplay::MusicPlayer> MusicPlayer;
  engine::Ref<engine::ui::Slider> MusicVolumeSlider;
  engine::Ref<engine::GameObject> TouchControls;
  engine::Ref<engine::GameObject> SimCanvas;
  engine::Ref<Controls::TouchButton> PauseButton;
  engine::Ref<Controls::TouchButton> RestartButton;
  engine::Ref<Controls::TouchButton> PreviousLevelButton;
  engine::Ref<Controls::TouchButton> NextLevelButton;
  std::vector<engine::Ref<engine::GameObject>> ObjectsToEnableInEndlessMode;
  std::vector<engine::Ref<engine::GameObject>> ObjectsToDisableInEndlessMode;
  // Extra boards by key; "CompletedLevels" holds the completed-levels board.
  Utils::SerializableDictionary<std::string, std::string> LeaderboardMap;

  // ---- State ----
  bool Paused = false;
  bool Completing() const { return completing_; }
  float BestTimeCurrent() const { return bestTimeCurrent_; }
  // The music volume as time attack keeps it (the music player's, when there is one).
  float MusicVolume = 0.4f;

  TimeAttackManager();

  // ---- Mode ----
  // Starts the mode once the hidden slot is in memory (at once when it already is).
  virtual void Init();
  // Init was called and waits for the hidden slot's load.
  bool InitPending() const { return initWaiting_; }
  virtual void Exit();
  // Evaluation levels open, for the task list's bounds: never fewer than the five of a new slot.
  virtual int LevelsAvailableInEndlessMode() const { return levelsAvailable_ > 5 ? levelsAvailable_ : 5; }
  virtual void TaskSelected(int index);

  void SetPause(bool pause);
  void TogglePause() { SetPause(!Paused); }
  void ShowTaskSelectScreen(bool show);
  void DrawTasks();
  void RetryPressed();
  void NextLevelPressed();
  void PreviousLevel();
  void NextLevel();
  void QuickRestart();
  void OnSelectLevelPerformed();
  void OnShowLeaderboardPerformed();

  // ---- Runs ----
  void HandleTaskLoaded(Task* task);
  void OnTaskPassed(Task* task, float time);
  void OnGhostLoaded(ReplayManager::ReplayPtr replay);
  void UpdateInfoText();
  void ClearTexts();
  void ShowTaskCompletedScreen(bool show);
  void ShowLeaderboard(bool show);
  void ResetRun();
  // Submits `score` to the board of `key` (a task code or a LeaderboardMap key); the
  // callback (may be empty) runs exactly once, after the submission or at once without a board.
  void ReportScore(const std::string& key, int64_t score, std::function<void()> callback);
  // The leaderboard score of a pass time: milliseconds, the float product rounded ties-to-even.
  static int32_t ScoreOfTime(float seconds);
  // The level list's vertical scroll position (1 top, 0 bottom) that brings entry
  // `taskToLoad` into view with `levelsAvailable` evaluation levels open.
  static float ListScrollPosition(int taskToLoad, int levelsAvailable);
  // "m:ss.fff" (minutes without padding).
  static std::string FormatTime(float seconds);

  const std::string& PersonalBestText() const { return personalBestText_; }
  const std::string& CompletedText() const { return completedText_; }
  const std::string& GhostText() const { return ghostText_; }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // Test support: every flag back to false, no instance, no pending start.
  static void ResetForTests();

 private:
  void InitNow();
  void SetPlaying(bool playing);
  void OnMusicVolumeChanged(float value);
  void ClockUpdate();
  void TogglePauseAction(const engine::InputAction::CallbackContext&) { TogglePause(); }
  void PreviousLevelAction(const engine::InputAction::CallbackContext&) { PreviousLevel(); }
  void NextLevelAction(const engine::InputAction::CallbackContext&) { NextLevel(); }
  void QuickRestartAction(const engine::InputAction::CallbackContext&) { QuickRestart(); }
  void ShowLeaderboardAction(const engine::InputAction::CallbackContext&) { OnShowLeaderboardPerformed(); }
  void SelectLevelAction(const engine::InputAction::CallbackContext&) { OnSelectLevelPerformed(); }
  engine::Routine TaskCompletedRoutine(std::string taskCode, float time);
  engine::Routine RestartRoutine();
  void Subscribe(bool on);

  static inline TimeAttackManager* instance_ = nullptr;
  static inline int levelsAvailable_ = 0;
  // Hidden-slot loads asked for and not answered yet.
  static inline int slotLoadsPending_ = 0;
  bool initWaiting_ = false;
  bool subscribed_ = false;
  bool volumeHandler_ = false;
  bool completing_ = false;
  float bestTimeCurrent_;
  float previousBestTimeCurrent_;
  std::string personalBestText_, completedText_, ghostText_;
  std::map<std::string, bool> completedInRun_;
  Controls::VideoPlayerController* playerControls_ = nullptr;
  Controls::TimeAttackController* timeAttackControls_ = nullptr;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
