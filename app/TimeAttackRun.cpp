/*
 * Takes a time attack run from its start-up checks to its final report, moving on a step at a time
 * after each frame. Begin checks the scene, resolves the task code and subscribes to the task
 * manager's events; those handlers only set flags. AfterFrame reads the flags later, first
 * entering the mode, then waiting for its manager, picking a row and, when headless, following
 * passes through the completion screen. The mode itself is static state shared with the game,
 * which the destructor puts back.
 */
#include "app/TimeAttackRun.h"

#include <cmath>

#include "app/RunReport.h"
#include "app/SlotRun.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "game/core/Clock.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/Leaderboards.h"
#include "game/persistence/SaveSystem.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"

namespace strideon::app {

using Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager;
using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Gameplay::Managers::TimeAttackManager;
using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::Leaderboards;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Strideon::Resources::Tasks::Task;

// Text that matches no variant leaves `out` untouched.
bool TimeAttackRun::ParseVariant(const std::string& text, Variant& out) {
  if (text == "single")
    out = Variant::Single;
  else if (text == "aggregate")
    out = Variant::Aggregate;
  else if (text == "endless")
    out = Variant::Endless;
  else
    return false;
  return true;
}

TimeAttackManager* TimeAttackRun::Manager() const { return TimeAttackManager::Instance(); }

bool TimeAttackRun::Begin(std::string& error) {
  TaskManager* tm = TaskManager::Instance();
  if (!GameSceneTransitionManager::Instance() || !tm || tm->TasksData.empty()) {
    error = "the scene has no time attack (it needs the game's task list and transitions)";
    return false;
  }
  if (variant_ == Variant::Endless && !tm->EndlessTask.Task) {
    error = "the scene has no endless levels";
    return false;
  }
  if (!task_.empty()) {
    taskId_ = tm->GetTaskIDFromCode(task_);
    // One test catches two cases, a negative id for an unknown code and 0 for the background
    // entry. The listing below starts at index 1 for the same reason.
    if (taskId_ < 1) {
      std::string codes;
      for (std::size_t i = 1; i < tm->TasksData.size(); ++i)
        if (const Task* t = tm->TasksData[i].Task.Get()) codes += (codes.empty() ? "" : ", ") + t->TaskCode;
      error = (taskId_ == 0 ? "task '" + task_ + "' is time attack's background, not a level of its list"
                            : "no task '" + task_ + "'") +
              "; the levels are: " + codes;
      return false;
    }
    tm->UnlockAll = true;
  }
  // Level 0 is a real choice; a negative level means that none was asked for.
  if (level_ >= 0) tm->UnlockAll = true;
  if (!SlotRun::LoadSlotList()) {
    error = "the save data did not load in time";
    return false;
  }
  // The manager wakes with its root, which the start switches on.
  auto* transitions = GameSceneTransitionManager::Instance();
  engine::GameObject* root = transitions->TimeAttackScene.Get();
  if (!TimeAttackManager::Instance() && !(root && root->GetComponentInChildren<TimeAttackManager>(true))) {
    error = "the scene has no time attack (its time-attack root holds no manager)";
    return false;
  }
  // Subscribed after the last check, so a false return leaves no handler behind. Each key pairs
  // this object with a different member's address, which lets the destructor remove exactly these
  // two.
  TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, &passed_), [this](Task*, float time) {
    passed_ = havePass_ = true;
    passTime_ = time;
  });
  TaskManager::OnTerminate.Add(engine::HandlerKey::Tagged(this, &ended_), [this] { ended_ = true; });
  return true;
}

TimeAttackRun::~TimeAttackRun() {
  // Both handlers capture `this`, so they must be gone before the object is.
  TaskManager::OnPass.Remove(engine::HandlerKey::Tagged(this, &passed_));
  TaskManager::OnTerminate.Remove(engine::HandlerKey::Tagged(this, &ended_));
  TimeAttackManager::SetTimeAttack(false);
  TimeAttackManager::SetTimeAttackMode(false);
  TimeAttackManager::SetEndlessMode(false);
  TimeAttackManager::Playing = false;
  // Time attack stops the clock while its screens show; the next run starts with it running.
  Varnholt::Strideon::Systems::Clock::RunUpdate = true;
  Varnholt::Strideon::Systems::Clock::SetRunInputUpdate(true);
}

void TimeAttackRun::AfterFrame(bool headless) {
  TaskManager* tm = TaskManager::Instance();
  if (!tm) return;
  if (!entered_) {
    // The scene's set-up wakes its objects over its first frames.
    if (!tm->IsActiveAndEnabled()) return;
    // The variant's flags are set before EnterTimeAttack, so they are in place when the start
    // runs. Single is the case with both of the first two off.
    TimeAttackManager::SetTimeAttackMode(variant_ == Variant::Aggregate);
    TimeAttackManager::SetEndlessMode(variant_ == Variant::Endless);
    TimeAttackManager::SetTimeAttack(true);
    if (auto* transitions = GameSceneTransitionManager::Instance()) transitions->EnterTimeAttack();
    entered_ = true;
    return;
  }
  TimeAttackManager* ta = Manager();
  // Nothing is picked or pressed while Init is pending.
  if (!ta || ta->InitPending()) return;
  // The row picked (a task of the list, or an evaluation level) as a click would pick it.
  const long pick = variant_ == Variant::Endless ? level_ : taskId_;
  // Without a code or level, pick stays -1 and time attack keeps its own choice. With endless
  // level 7, TaskSelected(7) is called once, since selected_ blocks a repeat on later frames.
  if (pick >= 0 && !selected_) {
    selected_ = true;
    ta->TaskSelected(static_cast<int>(pick));
    return;
  }
  if (!headless || !passed_) return;
  // Completing() holds for a while after a pass, and completing_ remembers having seen it. The
  // step below is taken when it turns false again, not in the gap between the pass and its
  // beginning.
  if (ta->Completing()) {
    completing_ = true;
    return;
  }
  if (!completing_) return;
  // The completion screen shows.
  completing_ = passed_ = false;
  if (variant_ == Variant::Aggregate) {
    // The report's time is the loaded task's from here.
    havePass_ = false;
    ta->NextLevelPressed();
  } else {
    // Single and endless stop here; a termination sets the same flag from its handler, in a window
    // too.
    ended_ = true;
  }
}

void TimeAttackRun::End() {
  // Skipped when time attack was never entered or a quit is already under way.
  if (entered_ && !engine::Runtime::QuitRequested()) engine::Runtime::Quit();
}

void TimeAttackRun::Report(RunReport& report) const {
  TaskManager* tm = TaskManager::Instance();
  const std::string code = TaskManager::CurrentTaskCode;
  // havePass_ outlives passed_, which AfterFrame clears at the completion screen, so a finished
  // single run still reports its pass time.
  report.SetTask(code, havePass_ ? passTime_ : (tm ? tm->Time : 0.0f));
  std::vector<std::pair<std::string, int64_t>> scores;
  const std::string root = SaveSystem::DataPath();
  auto service = GamesService::Current();
  // Without a data path or a games service the score list stays empty, and the other figures are
  // still reported.
  if (!root.empty() && service) {
    const auto table = Leaderboards::Load(root + "/" + Leaderboards::kFileName);
    const std::string player = service->PlayerId();
    for (const auto& board : Leaderboards::Declared())
      for (const auto& entry : Leaderboards::Ranked(table, board))
        if (entry.Player == player) scores.emplace_back(board.Id, entry.Score);
  }
  report.SetTimeAttack(TaskManager::GetBestTimeForTask(code),
                       SaveSystem::GetWholeNumber("levelsCompleted", 0), scores);
}

}  // namespace strideon::app
