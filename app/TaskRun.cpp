#include "app/TaskRun.h"

#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/generator/TaskGenerator.h"

namespace strideon::app {

using Varnholt::Strideon::Gameplay::Managers::TimeAttackManager;

// Time attack's level count for the run, until time attack installs its own.
class EndlessLevels : public TimeAttackManager {
 public:
  explicit EndlessLevels(int levels) : levels_(levels) {}
  int LevelsAvailableInEndlessMode() const override { return levels_; }

 private:
  int levels_;
};

using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Resources::Tasks::Task;

bool TaskRun::BeginEndless(long level, std::string& error) {
  TaskManager* tm = TaskManager::Instance();
  if (!tm || !tm->EndlessTask.Task) {
    error = "the scene has no endless levels";
    return false;
  }
  code_ = Varnholt::Strideon::Resources::Tasks::TaskGenerator::LevelCode(static_cast<int>(level));
  id_ = static_cast<int>(level);
  endless_ = true;
  if (!TimeAttackManager::Instance()) {
    // Five levels beyond the one asked for, as time attack opens them.
    levels_ = std::make_unique<EndlessLevels>(id_ + 5);
    TimeAttackManager::Install(levels_.get());
  }
  TimeAttackManager::SetTimeAttack(true);
  TimeAttackManager::EndlessMode = true;
  TimeAttackManager::AggregateTime = false;
  // The run plays from the start (time attack's own start screen is not part of it).
  TimeAttackManager::Playing = true;
  Subscribe();
  return true;
}

bool TaskRun::Begin(const std::string& code, std::string& error) {
  code_ = code;
  TaskManager* tm = TaskManager::Instance();
  if (!tm || tm->TasksData.empty()) {
    error = "the scene has no task list";
    return false;
  }
  id_ = tm->GetTaskIDFromCode(code);
  if (id_ < 0) {
    std::string codes;
    for (const auto& c : tm->TaskCodes()) codes += (codes.empty() ? "" : ", ") + c;
    error = "no task '" + code + "'; the tasks are: " + codes;
    return false;
  }
  tm->UnlockAll = true;
  Subscribe();
  return true;
}

void TaskRun::BeginList() {
  list_ = true;
  Subscribe();
}

void TaskRun::Subscribe() {
  TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, &passed_), [this](Task*, float time) {
    if (ended_) return;
    ended_ = passed_ = true;
    passTime_ = time;
  });
  TaskManager::OnTerminate.Add(engine::HandlerKey::Tagged(this, &ended_), [this] {
    // In a list run the reload starts the next attempt; only a pass moves on.
    if (!list_) ended_ = true;
  });
}

TaskRun::TaskRun() = default;

TaskRun::~TaskRun() {
  TaskManager::OnPass.Remove(engine::HandlerKey::Tagged(this, &passed_));
  TaskManager::OnTerminate.Remove(engine::HandlerKey::Tagged(this, &ended_));
  if (levels_ && TimeAttackManager::Instance() == levels_.get()) TimeAttackManager::Install(nullptr);
  if (endless_) {
    TimeAttackManager::EndlessMode = false;
    TimeAttackManager::Playing = false;
    TimeAttackManager::SetTimeAttack(false);
  }
}

void TaskRun::AfterFrame(double seconds, bool headless) {
  TaskManager* tm = TaskManager::Instance();
  if (!tm) return;
  if (list_) {
    // A new scene's manager: its first task once its set-up has woken it.
    if (manager_.Get() != tm) {
      manager_ = tm;
      loaded_ = false;
      ended_ = passed_ = false;
      nextAt_ = -1;
      // Where the game screen plays the list (the desktop, time attack), it loads and moves
      // on by itself; a second advance would skip a task.
      screenPlaysList_ = Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager::Instance() != nullptr;
    }
    if (screenPlaysList_) return;
    if (!loaded_ && tm->IsActiveAndEnabled() && !tm->TasksData.empty()) {
      if (!tm->LoadedTask.Get()) tm->LoadTask(TaskManager::TaskToLoad);
      loaded_ = true;
    }
  } else if (!loaded_ && tm->IsActiveAndEnabled()) {
    // The scene's set-up wakes its objects over its first frames.
    TaskManager::TaskToLoad = id_;
    // Entry 0 is never loaded by position (time attack loads it as its background).
    if (endless_)
      tm->LoadTask(id_);
    else if (id_ == 0)
      tm->LoadTask(tm->TasksData[0]);
    else
      tm->LoadTask(id_);
    loaded_ = true;
  }
  if (headless || !ended_) return;
  // In a window a pass leads on to the next task, as the desktop will.
  if (passed_ && nextAt_ < 0) nextAt_ = seconds + 2.0;
  if (nextAt_ >= 0 && seconds >= nextAt_) {
    nextAt_ = -1;
    ended_ = passed_ = false;
    tm->LoadNextTask();
  }
}

float TaskRun::TaskTime() const {
  if (passed_) return passTime_;
  TaskManager* tm = TaskManager::Instance();
  return tm ? tm->Time : 0.0f;
}

}  // namespace strideon::app
