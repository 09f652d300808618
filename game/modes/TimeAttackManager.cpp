/*
 * Runs the time attack and endless modes: it picks and loads tasks, switches between play and the
 * menu screens, and rewards a passed task. Entry has two halves, as SetTimeAttack starts loading
 * the mode's save slot and Init waits for it before InitNow hooks up events, controls and buttons;
 * Exit undoes those hooks. The screen methods go through SetPlaying, which keeps clock, cursor and
 * input in step. A pass starts a routine that reports the score, updates the best time, waits, and
 * then ends the recording, shows the result and saves. During that wait completing_ blocks pausing
 * and level changes.
 */
#include "game/modes/TimeAttackManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "engine/input/Mouse.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/input/GamepadMouse.h"
#include "game/input/InputControllers.h"
#include "game/input/TimeAttackController.h"
#include "game/input/TouchButton.h"
#include "game/input/VideoPlayerController.h"
#include "game/modes/MusicPlayer.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveSystem.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/rows/UILeaderboardSlot.h"
#include "game/ui/rows/UITaskSelectSlot.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::TimeAttackManager, "TimeAttackManager");

namespace Varnholt::Strideon::Gameplay::Managers {

using Controls::InputControllers;
using Controls::TimeAttackController;
using Controls::VideoPlayerController;
using IO::GamesService;
using IO::SaveSystem;
using Systems::Clock;

namespace {

// Stands for a task without a best time. A finite time is below it, so a first pass counts as a
// record without a special case.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// References left unset in the scene are skipped, so screens and buttons are optional.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

// Pads the level to four digits, so level 7 ends in 0007. The code is also the stem of the level's
// best time key, so the format must stay as it is for saved times to be found.
std::string EvaluationCode(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%04d", TimeAttackManager::kEvaluationPrefix, level);
  return buf;
}

// Children of `parent` that carry a T, destroyed at the end of the frame.
template <class T>
void DestroyRows(engine::Transform* parent) {
  // Children without a T stay. As removal waits for the frame's end, the child list can be walked
  // here, and new rows may stand beside the old ones until then.
  if (!parent) return;
  for (engine::Transform* child : parent->Children())
    if (child->GetGameObject().GetComponent<T>()) engine::Destroy(&child->GetGameObject());
}

}  // namespace

// Both best times start as unset. The board for the level count is entered here, because that
// count has no task data to name its board.
TimeAttackManager::TimeAttackManager() : bestTimeCurrent_(kInfinity), previousBestTimeCurrent_(kInfinity) {
  LeaderboardMap.Set(kCompletedLevels, "board_CompletedLevels");
}

void TimeAttackManager::Visit(engine::FieldVisitor& v) {
  v.Field("TaskSelectScreen", TaskSelectScreen);
  v.Field("PauseScreen", PauseScreen);
  v.Field("MusicPlayerUI", MusicPlayerUI);
  v.Field("LeaderboardScreen", LeaderboardScreen);
  v.Field("TaskCompletedScreen", TaskCompletedScreen);
  v.Field("TaskCompletedScreenTitle", TaskCompletedScreenTitle);
  v.Field("TaskCompletedNextButtonTitle", TaskCompletedNextButtonTitle);
  v.Field("TaskCompletedName", TaskCompletedName);
  v.Field("TaskCompletedTime", TaskCompletedTime);
  v.Field("TaskSelectScrollView", TaskSelectScrollView);
  v.Field("LeaderboardParent", LeaderboardParent);
  v.Field("TaskSelectText", TaskSelectText);
  v.Field("TaskPrefab", TaskPrefab);
  v.Field("TaskParent", TaskParent);
  v.Field("SimCamera", SimCamera);
  v.Field("SimOverlay", SimOverlay);
  v.Field("MouseControl", MouseControl);
  // The string is the field's name in the visited data and differs from the member's name, so
  // renaming the member must leave it alone.
  v.Field("ReplayManager", Replays);
  v.Field("MusicPlayer", MusicPlayer);
  v.Field("MusicVolumeSlider", MusicVolumeSlider);
  v.Field("TouchControls", TouchControls);
  v.Field("SimCanvas", SimCanvas);
  v.Field("PauseButton", PauseButton);
  v.Field("RestartButton", RestartButton);
  v.Field("PreviousLevelButton", PreviousLevelButton);
  v.Field("NextLevelButton", NextLevelButton);
  v.Field("ObjectsToEnableInEndlessMode", ObjectsToEnableInEndlessMode);
  v.Field("ObjectsToDisableInEndlessMode", ObjectsToDisableInEndlessMode);
  v.Field("LeaderboardMap", LeaderboardMap);
}

void TimeAttackManager::Awake() { Install(this); }

void TimeAttackManager::OnDestroy() {
  Subscribe(false);
  // A manager that has since taken over as the instance is left in place.
  if (instance_ == this) Install(nullptr);
}

void TimeAttackManager::ResetForTests() {
  // These values are static and would otherwise carry over from one test to the next.
  TimeAttackModeActive = EndlessMode = AggregateTime = Playing = false;
  instance_ = nullptr;
  levelsAvailable_ = 0;
  slotLoadsPending_ = 0;
}

// ---- Mode ----

void TimeAttackManager::SetTimeAttack(bool active) {
  TimeAttackModeActive = active;
  if (!active) return;
  // Counted before the request, so the count is right even if the answer comes at once. With two
  // requests pending, the first answer redraws the list and the second may start the mode.
  ++slotLoadsPending_;
  SaveSystem::LoadSave(IO::kTimeAttackSlot, [] {
    // The test guards against a counter that ResetForTests has set to zero while a load was under
    // way.
    if (slotLoadsPending_ > 0) --slotLoadsPending_;
    // The instance is looked up when the load ends, since the mode can be chosen before this
    // manager wakes or after it has gone.
    TimeAttackManager* m = Instance();
    if (!m) return;
    m->DrawTasks();
    if (m->initWaiting_ && slotLoadsPending_ == 0) {
      m->initWaiting_ = false;
      m->InitNow();
    }
  });
}

void TimeAttackManager::Init() {
  // Starting earlier would read the current level, best times and volume before the slot's values
  // are there.
  if (slotLoadsPending_ > 0) {
    initWaiting_ = true;  // the hidden slot's load runs Init when it is in memory
    return;
  }
  InitNow();
}

void TimeAttackManager::Subscribe(bool on) {
  // Makes repeated calls harmless: InitNow, Exit and OnDestroy can call it without knowing the
  // present state. A handler added to one list belongs in the other too.
  if (on == subscribed_) return;
  subscribed_ = on;
  if (on) {
    TaskManager::OnPass.Add(this, &TimeAttackManager::OnTaskPassed);
    TaskManager::OnTerminate.Add(this, &TimeAttackManager::UpdateInfoText);
    TaskManager::OnTaskLoaded.Add(this, &TimeAttackManager::HandleTaskLoaded);
    TaskManager::OnReset.Add(this, &TimeAttackManager::ClearTexts);
    Clock::OnUpdate.Add(this, &TimeAttackManager::ClockUpdate);
    if (ReplayManager* r = Replays.Get()) r->OnReplayLoaded.Add(this, &TimeAttackManager::OnGhostLoaded);
  } else {
    TaskManager::OnPass.Remove(this, &TimeAttackManager::OnTaskPassed);
    TaskManager::OnTerminate.Remove(this, &TimeAttackManager::UpdateInfoText);
    TaskManager::OnTaskLoaded.Remove(this, &TimeAttackManager::HandleTaskLoaded);
    TaskManager::OnReset.Remove(this, &TimeAttackManager::ClearTexts);
    Clock::OnUpdate.Remove(this, &TimeAttackManager::ClockUpdate);
    if (ReplayManager* r = Replays.Get()) r->OnReplayLoaded.Remove(this, &TimeAttackManager::OnGhostLoaded);
  }
}

void TimeAttackManager::InitNow() {
  // Comes before the LoadTask calls below, so that HandleTaskLoaded sees the first task as well.
  Subscribe(true);
  // The simulation fills the screen: no target texture, its canvas an overlay.
  if (engine::Camera* camera = SimCamera.Get()) camera->TargetTexture = nullptr;
  if (engine::GameObject* canvasObject = SimCanvas.Get())
    if (auto* canvas = canvasObject->GetComponent<engine::ui::Canvas>())
      canvas->Mode = engine::ui::RenderMode::ScreenSpaceOverlay;
  SetActive(SimOverlay, false);
  // The list of the slot now in memory (its load may have answered before this manager woke).
  DrawTasks();

  playerControls_ = &InputControllers::GetController<VideoPlayerController>(VideoPlayerController::kAssetName);
  playerControls_->PlayerMap().PlayPause().performed.Add(this, &TimeAttackManager::TogglePauseAction);
  // Enabled here and not by SetPlaying, so the pause key keeps working while the game is paused.
  playerControls_->PlayerMap().Enable();
  // Set before the first SetPlaying below, which switches these controls on or off and passes over
  // them while the pointer is null.
  timeAttackControls_ = &InputControllers::GetController<TimeAttackController>(TimeAttackController::kAssetName);
  auto map = timeAttackControls_->TimeAttackMap();
  map.PreviousLevel().performed.Add(this, &TimeAttackManager::PreviousLevelAction);
  map.NextLevel().performed.Add(this, &TimeAttackManager::NextLevelAction);
  map.QuickRestart().performed.Add(this, &TimeAttackManager::QuickRestartAction);
  map.ShowLeaderboard().performed.Add(this, &TimeAttackManager::ShowLeaderboardAction);
  map.SelectLevel().performed.Add(this, &TimeAttackManager::SelectLevelAction);

  TaskManager* tm = TaskManager::Instance();
  if (tm) {
    // Both of these modes resume at the saved place and start playing at once. Endless mode begins
    // at level 0 and the run through the tasks at index 1 when nothing is saved.
    if (AggregateTime || EndlessMode) {
      if (EndlessMode) {
        tm->LoadTask(SaveSystem::GetWholeNumber("currentLevel", 0));
        DrawTasks();
      } else {
        tm->LoadTask(SaveSystem::GetWholeNumber("currentTask", 1));
      }
      tm->TotalTime = 0.0f;
      ResetRun();
      SetPause(false);
      ShowTaskSelectScreen(false);
    } else {
      // Without a resuming mode the first task is loaded behind the selection screen, and the game
      // waits there for a choice.
      if (!tm->TasksData.empty()) tm->LoadTask(tm->TasksData.front());
      SetPlaying(false);
      Paused = true;
      ShowTaskSelectScreen(true);
    }
  }

  // A slot without a stored volume starts at 0.4.
  MusicVolume = SaveSystem::GetFloat("musicVolume", 0.4f);
  if (Gameplay::MusicPlayer* music = MusicPlayer.Get()) {
    // A random track among the first ten (the player wraps it) at a random place.
    static engine::Random random(static_cast<uint64_t>(std::random_device{}()) << 32 | std::random_device{}());
    music->PlayTrack(static_cast<int>(random.Below(10)));
    music->SetProgress(random.Value());
    music->SetVolume(MusicVolume);
  }
  if (engine::ui::Slider* slider = MusicVolumeSlider.Get()) {
    // Set silently, because the change handler would write the value straight back to the save.
    slider->SetValueWithoutNotify(MusicVolume);
    if (!volumeHandler_) {
      slider->OnValueChanged.AddListener(this, &TimeAttackManager::OnMusicVolumeChanged);
      volumeHandler_ = true;
    }
  }
  // The play time goes on from the slot's total instead of starting at zero.
  if (tm) tm->TotalPlaytime = SaveSystem::StoredPlayTime();
  // The two lists are opposites: what one mode shows, the other hides.
  for (const auto& go : ObjectsToEnableInEndlessMode) SetActive(go, EndlessMode);
  for (const auto& go : ObjectsToDisableInEndlessMode) SetActive(go, !EndlessMode);
  // Exit removes these four click handlers again, so a button added here needs its counterpart
  // there.
  if (auto* b = PauseButton.Get()) b->OnClick.Add(this, &TimeAttackManager::TogglePause);
  if (auto* b = RestartButton.Get()) b->OnClick.Add(this, &TimeAttackManager::QuickRestart);
  if (auto* b = PreviousLevelButton.Get()) b->OnClick.Add(this, &TimeAttackManager::PreviousLevel);
  if (auto* b = NextLevelButton.Get()) b->OnClick.Add(this, &TimeAttackManager::NextLevel);
}

void TimeAttackManager::Exit() {
  // Cleared first, so a slot load that is still pending cannot start the mode after it was left.
  initWaiting_ = false;
  Subscribe(false);
  if (TaskManager* tm = TaskManager::Instance()) tm->Appendix.clear();
  // The controls are null when the mode is left before InitNow has run.
  if (playerControls_) {
    playerControls_->PlayerMap().PlayPause().performed.Remove(this, &TimeAttackManager::TogglePauseAction);
    playerControls_->PlayerMap().Disable();
  }
  if (timeAttackControls_) {
    auto map = timeAttackControls_->TimeAttackMap();
    map.PreviousLevel().performed.Remove(this, &TimeAttackManager::PreviousLevelAction);
    map.NextLevel().performed.Remove(this, &TimeAttackManager::NextLevelAction);
    map.QuickRestart().performed.Remove(this, &TimeAttackManager::QuickRestartAction);
    map.ShowLeaderboard().performed.Remove(this, &TimeAttackManager::ShowLeaderboardAction);
    map.SelectLevel().performed.Remove(this, &TimeAttackManager::SelectLevelAction);
  }
  // With false this only clears the flag and loads nothing. The three flags are static, so they
  // would outlast this manager if they were not cleared.
  SetTimeAttack(false);
  SetTimeAttackMode(false);
  SetEndlessMode(false);
  if (Gameplay::MusicPlayer* music = MusicPlayer.Get()) music->SetPlay(false);
  if (auto* b = PauseButton.Get()) b->OnClick.Remove(this, &TimeAttackManager::TogglePause);
  if (auto* b = RestartButton.Get()) b->OnClick.Remove(this, &TimeAttackManager::QuickRestart);
  if (auto* b = PreviousLevelButton.Get()) b->OnClick.Remove(this, &TimeAttackManager::PreviousLevel);
  if (auto* b = NextLevelButton.Get()) b->OnClick.Remove(this, &TimeAttackManager::NextLevel);
  // The slider's handler has its own flag, which also lets the next InitNow add it again.
  if (engine::ui::Slider* slider = MusicVolumeSlider.Get(); slider && volumeHandler_)
    slider->OnValueChanged.Runtime.Remove(this, &TimeAttackManager::OnMusicVolumeChanged);
  volumeHandler_ = false;
}

void TimeAttackManager::SetPlaying(bool playing) {
  // Stopping is refused while a completion is being shown, but starting is not.
  // TaskCompletedRoutine clears the flag before it opens its screen for that reason.
  if (!playing && completing_) return;
  Playing = playing;
  Clock::RunUpdate = playing;
  Clock::SetRunInputUpdate(playing);
  // The pointer and the cursor serve the menus, so they are on exactly when the game is not
  // playing.
  if (Controls::GamepadMouse* mouse = MouseControl.Get()) mouse->SetEnabled(!playing);
  engine::Mouse::SetCursorVisible(!playing);
  if (timeAttackControls_) {
    if (playing)
      timeAttackControls_->Enable();
    else
      timeAttackControls_->Disable();
  }
  // The touch controls and the simulation's canvas show during play only.
  SetActive(TouchControls, playing);
  SetActive(SimCanvas, playing);
}

void TimeAttackManager::SetPause(bool pause) {
  // Resuming is let through even during the completion wait.
  if (pause && completing_) return;
  Paused = pause;
  SetActive(PauseScreen, pause);
  SetActive(MusicPlayerUI, pause);
  // The other screens close in both directions, so pausing from the task list replaces it with the
  // pause screen.
  SetActive(TaskSelectScreen, false);
  SetActive(LeaderboardScreen, false);
  SetActive(TaskCompletedScreen, false);
  SetPlaying(!pause);
}

void TimeAttackManager::ShowTaskSelectScreen(bool show) {
  if (show) {
    // Refused before a screen has changed, so a blocked call leaves the display as it was.
    if (completing_) return;
    SetActive(PauseScreen, false);
    SetActive(MusicPlayerUI, false);
    SetActive(LeaderboardScreen, false);
    SetActive(TaskCompletedScreen, false);
    SetPlaying(false);
    Paused = true;
  }
  // Hiding changes the list alone: it does not resume the game, which is why TaskSelected calls
  // SetPause as well.
  SetActive(TaskSelectScreen, show);
  const float v = ListScrollPosition(TaskManager::TaskToLoad, levelsAvailable_);
  if (engine::ui::ScrollRect* scroll = TaskSelectScrollView.Get()) scroll->SetNormalizedPosition({0.0f, v});
}

float TimeAttackManager::ListScrollPosition(int t, int levels) {
  // Here a is the index at the list's bottom and b the one at its top. For t 10 and 15 levels, a
  // is 11 and b is 0, which gives 1/11, near the bottom; t 0 gives 1, the top. Equal ends would
  // divide by zero and return 0.
  const int a = std::min(t + 46, levels - 4);
  const int b = std::max(t - 50, 0);
  return a == b ? 0.0f : std::clamp(static_cast<float>(t - a) / static_cast<float>(b - a), 0.0f, 1.0f);
}

void TimeAttackManager::DrawTasks() {
  // The load callback and task events can come in other modes, where there is no list to draw.
  if (!TimeAttackModeActive) return;
  for (const auto& text : TaskSelectText)
    if (engine::ui::Text* t = text.Get()) t->SetText(EndlessMode ? "Select Level" : "Select Task");
  engine::Transform* parent = TaskParent.Get();
  DestroyRows<UI::UITaskSelectSlot>(parent);
  TaskManager* tm = TaskManager::Instance();
  // Makes one row under the list's parent, or none when the prefab or the parent is unset. The
  // copy is activated explicitly, so the prefab may be kept inactive.
  auto row = [&]() -> UI::UITaskSelectSlot* {
    UI::UITaskSelectSlot* prefab = TaskPrefab.Get();
    if (!prefab || !parent) return nullptr;
    engine::GameObject* copy = engine::Templates::Instantiate(prefab->GetGameObject(), parent);
    copy->SetActive(true);
    return copy->GetComponent<UI::UITaskSelectSlot>();
  };
  if (!EndlessMode) {
    if (!tm) return;
    // Index 0 is left out of the list. With 20 tasks and 4 unlocked, n is 5 and the rows are 1 to
    // 4.
    const int n = std::min(static_cast<int>(tm->TasksData.size()), tm->UnlockedTasks() + 1);
    for (int i = 1; i < n; ++i) {
      Task* task = tm->TasksData[static_cast<std::size_t>(i)].Task.Get();
      if (!task) continue;
      // The default is infinity, so a finite value means that a time has been stored.
      const bool completed = SaveSystem::GetFloat(task->TaskCode + "_bestTime", kInfinity) != kInfinity;
      if (UI::UITaskSelectSlot* r = row()) r->Init(*task, i, completed, this);
    }
    return;
  }
  // Five levels beyond the completed count are open: with 7 completed there are 12, numbered 0 to
  // 11.
  levelsAvailable_ = SaveSystem::GetWholeNumber("levelsCompleted", 0) + 5;
  const int t = TaskManager::TaskToLoad;
  // Draws at most 100 levels around the current one, so the list does not grow with progress. At
  // level 60 with 65 available the rows run from 10 to 64.
  for (int level = std::max(t - 50, 0); level < std::min(t + 50, levelsAvailable_); ++level) {
    const std::string code = EvaluationCode(level);
    const bool completed = SaveSystem::GetFloat(code + "_bestTime", kInfinity) != kInfinity;
    if (UI::UITaskSelectSlot* r = row())
      r->InitManually("Evaluation: Level #" + std::to_string(level), code, level, completed, this);
  }
}

void TimeAttackManager::TaskSelected(int index) {
  // The task is loaded before play resumes, so the clock does not run on with the old one.
  if (TaskManager* tm = TaskManager::Instance()) tm->LoadTask(index);
  ShowTaskSelectScreen(false);
  SetPause(false);
}

void TimeAttackManager::RetryPressed() {
  // Resuming closes the result screen and restarts the clock before the task is loaded again.
  SetPause(false);
  if (TaskManager* tm = TaskManager::Instance()) tm->ReloadTask();
}

void TimeAttackManager::NextLevelPressed() {
  // The result screen's button, which must also leave the pause, unlike NextLevel, which is used
  // during play.
  SetPause(false);
  if (TaskManager* tm = TaskManager::Instance()) tm->LoadNextTask();
}

void TimeAttackManager::PreviousLevel() {
  // A change of level during the completion wait would put another task under the result that is
  // about to be shown.
  if (completing_) return;
  if (TaskManager* tm = TaskManager::Instance()) tm->LoadPreviousTask();
}

void TimeAttackManager::NextLevel() {
  if (completing_) return;
  if (TaskManager* tm = TaskManager::Instance()) tm->LoadNextTask();
}

void TimeAttackManager::QuickRestart() {
  if (completing_) return;
  // The run ends at once, while the reload follows a frame later in RestartRoutine.
  if (TaskManager* tm = TaskManager::Instance()) tm->Deactivate();
  StartRoutine(RestartRoutine());
}

engine::Routine TimeAttackManager::RestartRoutine() {
  // The task manager is looked up after the wait, since it may be gone by then.
  co_await engine::WaitFrame{};
  if (TaskManager* tm = TaskManager::Instance()) tm->ReloadTask();
}

void TimeAttackManager::OnSelectLevelPerformed() {
  if (completing_) return;
  engine::GameObject* screen = TaskSelectScreen.Get();
  // Toggles by what is on display. A missing screen counts as hidden.
  ShowTaskSelectScreen(!(screen && screen->ActiveSelf()));
}

void TimeAttackManager::OnMusicVolumeChanged(float value) {
  // The player's volume after its own handler applied the change.
  Gameplay::MusicPlayer* music = MusicPlayer.Get();
  MusicVolume = music ? music->Volume() : value;
  SaveSystem::SetFloat("musicVolume", MusicVolume);
}

// Refreshed with the clock because the percentage in endless mode changes as the agent moves.
void TimeAttackManager::ClockUpdate() { UpdateInfoText(); }

// ---- Runs ----

void TimeAttackManager::HandleTaskLoaded(Task*) {
  // Read at load time and kept in memory, so the pass routine can compare with the time that stood
  // before the run.
  bestTimeCurrent_ = SaveSystem::GetFloat(TaskManager::CurrentTaskCode + "_bestTime", kInfinity);
  if (EndlessMode) {
    // The two modes store their place under separate keys, which InitNow reads back, so playing
    // one does not move the other.
    SaveSystem::SetFloat("currentLevel", static_cast<float>(TaskManager::TaskToLoad));
    DrawTasks();
  } else {
    SaveSystem::SetFloat("currentTask", static_cast<float>(TaskManager::TaskToLoad));
  }
}

void TimeAttackManager::UpdateInfoText() {
  TaskManager* tm = TaskManager::Instance();
  if (!tm) return;
  std::string progress;
  if (EndlessMode)
    if (auto* axis = dynamic_cast<Resources::Tasks::SingleAxisMovementTask*>(tm->LoadedTask.Get()))
      progress = "\n<b>" + std::to_string(static_cast<int>(std::lround(axis->PercentComplete() * 100.0f))) +
                 "%</b> Complete";
  // Replaces the whole appendix from its four parts, so a part disappears by being cleared and
  // refreshed here. A progress of 0.426 reads as 43%.
  tm->Appendix = personalBestText_ + ghostText_ + progress + completedText_;
}

void TimeAttackManager::ClearTexts() {
  // The ghost's text stays, since a reset does not change which ghost is loaded.
  personalBestText_.clear();
  completedText_.clear();
  // At once: the task manager shows the loaded task's info before the clock runs again.
  UpdateInfoText();
}

void TimeAttackManager::OnGhostLoaded(ReplayManager::ReplayPtr replay) {
  if (!replay) return;
  // The ghost's time is shown when it tells the player something new: a ghost of 12.345 beside a
  // best of 12.340 is left out. With no best time the difference is infinite and the ghost is
  // shown.
  if (replay->Time > 0.0f && std::fabs(replay->Time - bestTimeCurrent_) > 0.01f)
    ghostText_ = "\n<b>Ghost:</b> " + FormatTime(replay->Time);
  else
    ghostText_.clear();
  UpdateInfoText();
}

void TimeAttackManager::OnTaskPassed(Task*, float time) {
  // Copied, because the static code may name another task before the routine has finished.
  const std::string code = TaskManager::CurrentTaskCode;
  // Keyed by code, so passing the same task twice in a run counts once.
  if (AggregateTime) completedInRun_[code] = true;
  StartRoutine(TaskCompletedRoutine(code, time));
  DrawTasks();
}

engine::Routine TimeAttackManager::TaskCompletedRoutine(std::string taskCode, float time) {
  // Kept for the result screen, which shows the difference after the best time has already been
  // replaced.
  previousBestTimeCurrent_ = bestTimeCurrent_;
  bool updateCompletedLevels = false;
  // An infinite best time marks a first pass, so repeating a level does not raise the count. Going
  // from 7 to 8 completed opens 13 levels.
  if (EndlessMode && std::isinf(bestTimeCurrent_)) {
    const float levels = static_cast<float>(SaveSystem::GetWholeNumber("levelsCompleted", 0)) + 1.0f;
    SaveSystem::SetFloat("levelsCompleted", levels);
    levelsAvailable_ = static_cast<int>(levels) + 5;
    updateCompletedLevels = true;
  }
  // The time to its board, then (for a first pass of an evaluation level) the count.
  engine::Ref<TimeAttackManager> self(this);
  ReportScore(taskCode, ScoreOfTime(time), [self, updateCompletedLevels] {
    if (!updateCompletedLevels) return;
    if (TimeAttackManager* m = self.Get())
      m->ReportScore(kCompletedLevels, SaveSystem::GetWholeNumber("levelsCompleted", 0), nullptr);
  });
  // A tie forces the replay to be saved too, though only a faster time below is announced as a
  // record. StopRecording takes the flag after the wait.
  if (time <= bestTimeCurrent_) ReplayManager::ShouldSaveReplay = true;
  if (time < bestTimeCurrent_) {
    bestTimeCurrent_ = time;
    personalBestText_ = " (<color=green><b>New Personal Best!</b></color>)";
    UpdateInfoText();
  }
  TaskManager* tm = TaskManager::Instance();
  // One less than the task count, as index 0 is not part of the run: with 5 entries, 4 different
  // codes complete it.
  const bool totalComplete = AggregateTime && tm && !tm->TasksData.empty() &&
                             completedInRun_.size() == tm->TasksData.size() - 1;
  completedText_ = EndlessMode ? "\n\n<b><color=green>LEVEL COMPLETED</color></b>"
                               : "\n\n<b><color=green>TASK COMPLETED</color></b>";
  UpdateInfoText();
  // Set before the wait and cleared right after it. Meanwhile the clock and the recording go on,
  // so the replay includes the moments after the finish.
  completing_ = true;
  co_await engine::WaitSeconds{kCompletionWait};
  // Must come before ShowTaskCompletedScreen, which refuses to open while the flag is set.
  completing_ = false;
  // Ends the recording while the passed task is still loaded, as its score and time are read from
  // the task manager.
  if (ReplayManager* r = Replays.Get()) r->StopRecording();
  ShowTaskCompletedScreen(true);
  if (totalComplete) ResetRun();
  SaveSystem::SaveGame(false, nullptr);
}

void TimeAttackManager::ShowTaskCompletedScreen(bool show) {
  if (show) {
    if (completing_) return;
    SetActive(PauseScreen, false);
    SetActive(MusicPlayerUI, false);
    SetActive(LeaderboardScreen, false);
    SetActive(TaskSelectScreen, false);
    SetPlaying(false);
    Paused = true;
    TaskManager* tm = TaskManager::Instance();
    // The last entry of the task list gets its own title and button text. Endless mode has no last
    // level.
    const bool last = tm && !EndlessMode && TaskManager::TaskToLoad == static_cast<int>(tm->TasksData.size()) - 1;
    if (engine::ui::Text* title = TaskCompletedScreenTitle.Get())
      title->SetText(last ? "<b>LEARNING PHASE COMPLETE</b>"
                          : EndlessMode ? "<b>LEVEL COMPLETED</b>" : "<b>TASK COMPLETED</b>");
    if (engine::ui::Text* next = TaskCompletedNextButtonTitle.Get())
      next->SetText(last ? "Proceed to Evaluation" : EndlessMode ? "Next Level" : "Next Task");
    if (engine::ui::Text* name = TaskCompletedName.Get()) {
      if (EndlessMode)
        name->SetText("Evaluation: Level #" + std::to_string(TaskManager::TaskToLoad));
      else
        name->SetText(tm && tm->LoadedTaskData ? tm->LoadedTaskData->TaskFullNameWithNumber : std::string());
    }
    if (engine::ui::Text* timeText = TaskCompletedTime.Get()) {
      const float t = tm ? tm->Time : 0.0f;
      // Three cases get a suffix. Without an earlier time it is the record text; against 12.5, a
      // time of 13.25 gives +0.750 in red and 12.0 gives -0.500 in green. An equal time gets none.
      const float p = previousBestTimeCurrent_;
      std::string line = "Time: " + FormatTime(t);
      char diff[48];
      if (std::isinf(p)) {
        line += personalBestText_;
      } else if (t > p) {
        std::snprintf(diff, sizeof diff, "%.3f", static_cast<double>(t - p));
        line += std::string(" (<color=red>+") + diff + "s</color>)";
      } else if (t < p) {
        // The difference is negative here and brings its own minus sign, whereas the plus above is
        // written out.
        std::snprintf(diff, sizeof diff, "%.3f", static_cast<double>(t - p));
        line += std::string(" (<color=green>") + diff + "s</color>)";
      }
      timeText->SetText(line);
    }
  }
  SetActive(TaskCompletedScreen, show);
}

void TimeAttackManager::ShowLeaderboard(bool show) {
  // A request to hide does nothing, as the service draws the board itself.
  if (!show || completing_) return;
  TaskManager* tm = TaskManager::Instance();
  auto service = GamesService::Current();
  if (tm && tm->LoadedTaskData && !tm->LoadedTaskData->GooglePlayLeaderboard.empty() && service) {
    if (service->IsSignedIn()) {
      service->ShowLeaderboard(tm->LoadedTaskData->GooglePlayLeaderboard);
    } else {
      service->SignInWithPrompt([service](IO::SignInStatus) {
        // The player may have changed tasks during the prompt, so the board is taken from the task
        // loaded now.
        TaskManager* now = TaskManager::Instance();
        if (now && now->LoadedTaskData) service->ShowLeaderboard(now->LoadedTaskData->GooglePlayLeaderboard);
      });
    }
  }
  DestroyRows<UI::UILeaderboardSlot>(LeaderboardParent.Get());
}

void TimeAttackManager::OnShowLeaderboardPerformed() {
  if (completing_) return;
  engine::GameObject* screen = LeaderboardScreen.Get();
  ShowLeaderboard(!(screen && screen->ActiveSelf()));
}

void TimeAttackManager::ResetRun() {
  // Starts the count of passed tasks and the total time together, so that both describe the same
  // run.
  completedInRun_.clear();
  if (TaskManager* tm = TaskManager::Instance()) tm->TotalTime = 0.0f;
}

void TimeAttackManager::ReportScore(const std::string& key, int64_t score, std::function<void()> callback) {
  std::string board;
  TaskManager* tm = TaskManager::Instance();
  // The task's own board comes first, and the map serves keys without one, such as the completed
  // level count.
  if (const TaskMetadata* data = tm ? tm->GetTaskDataFromCode(key) : nullptr; data && !data->GooglePlayLeaderboard.empty())
    board = data->GooglePlayLeaderboard;
  else
    LeaderboardMap.TryGetValue(key, board);
  auto service = GamesService::Current();
  if (board.empty() || !service) {
    // The callback runs even when there is nothing to send, so a chained report does not depend on
    // the first one having a board.
    if (callback) callback();
    return;
  }
  // Success is not passed on: the callback means that the attempt is over.
  auto done = [callback](bool) {
    if (callback) callback();
  };
  if (service->IsSignedIn()) {
    service->SubmitScore(board, score, done);
  } else {
    // The score is submitted after the silent sign-in whatever its status.
    service->SignInSilently([service, board, score, done](IO::SignInStatus) { service->SubmitScore(board, score, done); });
  }
}

int32_t TimeAttackManager::ScoreOfTime(float seconds) {
  // Boards take whole milliseconds, rounded to nearest rather than cut off: 12.3456 seconds become
  // 12346.
  const float product = seconds * 1000.0f;
  return static_cast<int32_t>(std::lrintf(product));
}

std::string TimeAttackManager::FormatTime(float seconds) {
  // Rounded to milliseconds before splitting, so a carry reaches the seconds: 59.9996 gives
  // 1:00.000. A negative time reads 0:00.000.
  const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
  const long long total = ms < 0 ? 0 : ms;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%03lld", (total / 60000) % 60, (total / 1000) % 60, total % 1000);
  return buf;
}

}  // namespace Varnholt::Strideon::Gameplay::Managers

namespace Varnholt::Strideon::Gameplay::Managers {
namespace {
// The mode's operations as the menu's and its screens' buttons call them.
struct TimeAttackMethods {
  // Runs while the program's globals are set up, so the names are known before a button is
  // pressed.
  TimeAttackMethods() {
    using engine::ui::UiMethods;
    using T = TimeAttackManager;
    // Wraps a method without parameters and drops the event's argument. The cast relies on the
    // component being of the type whose name it is registered under.
    auto on = [](void (T::*op)()) {
      return [op](engine::Component& c, const engine::ui::EventArg&) { (static_cast<T&>(c).*op)(); };
    };
    // Wraps the static mode switches, which need no component. An argument that is not a bool is
    // ignored.
    auto flag = [](void (*op)(bool)) {
      return [op](engine::Component&, const engine::ui::EventArg& a) {
        if (const bool* b = std::get_if<bool>(&a)) op(*b);
      };
    };
    // As above, for methods that need both the component and the bool.
    auto choice = [](void (T::*op)(bool)) {
      return [op](engine::Component& c, const engine::ui::EventArg& a) {
        if (const bool* b = std::get_if<bool>(&a)) (static_cast<T&>(c).*op)(*b);
      };
    };
    UiMethods::Register("TimeAttackManager", "SetTimeAttack", flag(&T::SetTimeAttack));
    UiMethods::Register("TimeAttackManager", "SetTimeAttackMode", flag(&T::SetTimeAttackMode));
    UiMethods::Register("TimeAttackManager", "SetEndlessMode", flag(&T::SetEndlessMode));
    UiMethods::Register("TimeAttackManager", "RetryPressed", on(&T::RetryPressed));
    UiMethods::Register("TimeAttackManager", "NextLevelPressed", on(&T::NextLevelPressed));
    UiMethods::Register("TimeAttackManager", "TogglePause", on(&T::TogglePause));
    UiMethods::Register("TimeAttackManager", "SetPause", choice(&T::SetPause));
    UiMethods::Register("TimeAttackManager", "ShowTaskSelectScreen", choice(&T::ShowTaskSelectScreen));
    UiMethods::Register("TimeAttackManager", "ShowLeaderboard", choice(&T::ShowLeaderboard));
  }
} gTimeAttackMethods;
}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Managers
