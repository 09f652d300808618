/*
 * Fills a row of the time-attack level list and passes its click to the manager. Init builds the
 * title from a task and hands over to InitManually, which also takes ready-made titles, looks up
 * the best time and connects the button. The click sends back the TaskID stored here.
 */
#include "game/ui/rows/UITaskSelectSlot.h"

#include "engine/core/Log.h"
#include "game/modes/TimeAttackManager.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/rows/ListRowRules.h"
#include "game/ui/rows/LiteralText.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UITaskSelectSlot, "UITaskSelectSlot");

namespace Varnholt::Strideon::UI {

void UITaskSelectSlot::Visit(engine::FieldVisitor& v) {
  v.Field("Button", Button);
  v.Field("Title", Title);
  v.Field("PersonalBest", PersonalBest);
  v.Field("TaskID", TaskID);
}

void UITaskSelectSlot::Init(const Resources::Tasks::Task& task, int id, bool completed, TimeAttackManager* manager) {
  InitManually(Rows::TaskTitle(id, task.TaskFullName), task.TaskCode, id, completed, manager);
}

void UITaskSelectSlot::InitManually(const std::string& title, const std::string& taskCode, int id, bool completed,
                                    TimeAttackManager* manager) {
  // The bullet marks an uncompleted level, and only while one of the two manager modes is on;
  // otherwise the title stands alone.
  const bool bulleted = (TimeAttackManager::AggregateTime || TimeAttackManager::EndlessMode) && !completed;
  SetLiteralText(Title.Get(), bulleted ? kBullet + title : title);
  const float best = Gameplay::Managers::TaskManager::GetBestTimeForTask(taskCode);
  // An infinite, negative or NaN best time gives an empty text, which also clears what the label
  // showed before.
  if (PersonalBest) PersonalBest->SetText(Rows::PersonalBestText(best));
  timeAttackManager_ = manager;
  TaskID = id;
  if (Button) Button->OnClick.AddListener(this, &UITaskSelectSlot::OnClicked);
}

void UITaskSelectSlot::OnClicked() {
  // The manager is held by address: only the live one is called.
  if (!timeAttackManager_ || timeAttackManager_ != TimeAttackManager::Instance()) {
    engine::Log::Warning("level row " + std::to_string(TaskID) + ": no time-attack manager to select it");
    return;
  }
  timeAttackManager_->TaskSelected(TaskID);
}

}  // namespace Varnholt::Strideon::UI
