#pragma once
// One level of time attack's level list: its title (a bullet in front while an ordered or
// endless run has not completed it), the personal-best line from the current slot, and the
// number a click hands to the time-attack manager (the task's index in list mode, the
// evaluation level in endless mode). Each row is initialised once by its owner.
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::Resources::Tasks {
class Task;
}
namespace Varnholt::Strideon::Gameplay::Managers {
class TimeAttackManager;
}

namespace Varnholt::Strideon::UI {

class UITaskSelectSlot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UITaskSelectSlot")
  using TimeAttackManager = Gameplay::Managers::TimeAttackManager;

  static constexpr const char* kBullet = "\u2022 ";

  engine::Ref<engine::ui::Button> Button;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> PersonalBest;
  int TaskID = 0;

  // A list-mode row: title "Task {id}: {full name}" and the task's code.
  void Init(const Resources::Tasks::Task& task, int id, bool completed, TimeAttackManager* manager);
  void InitManually(const std::string& title, const std::string& taskCode, int id, bool completed,
                    TimeAttackManager* manager);

  void Visit(engine::FieldVisitor& v) override;

 private:
  // Selects TaskID on the manager the row was given, while that one is the live manager.
  void OnClicked();
  TimeAttackManager* timeAttackManager_ = nullptr;
};

}  // namespace Varnholt::Strideon::UI
