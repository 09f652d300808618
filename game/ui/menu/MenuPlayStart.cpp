/*
 * Switches the scene from menu to play and picks the task to load from the current slot's summary
 * text. StartNewGame makes a slot and then follows the same path as StartGameFromMenu, with
 * ShowMenu doing the switching. A static object registers both starts by name, so scene controls
 * can call them without knowing the type.
 */
#include "game/ui/menu/MenuPlayStart.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/UiEvent.h"
#include "game/persistence/SaveSystem.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::MenuPlayStart, "MenuPlayStart");

namespace Varnholt::Strideon::UI {

using Gameplay::Managers::TaskManager;
using IO::SaveSystem;

void MenuPlayStart::Visit(engine::FieldVisitor& v) {
  v.Field("MenuObjects", MenuObjects);
  v.Field("PlayObjects", PlayObjects);
}

void MenuPlayStart::Awake() { ShowMenu(!SkipMenu); }

void MenuPlayStart::ShowMenu(bool shown) {
  for (auto& ref : PlayObjects)
    if (auto* go = ref.Get()) go->SetActive(!shown);
  // Showing the menu only turns the play objects off; the menu's objects keep the state the scene
  // gave them.
  if (shown) return;
  for (auto& ref : MenuObjects)
    if (auto* go = ref.Get()) go->SetActive(false);
}

int MenuPlayStart::TaskIndexOf(const std::string& currentTask, int fallback) {
  static const std::string kPrefix = "Task ";
  // "Task 12: Bridge" gives 12, while "Task 12" without a colon, "Task : Bridge" and an empty text
  // all give the fallback.
  if (currentTask.compare(0, kPrefix.size(), kPrefix) != 0) return fallback;
  long long n = 0;
  std::size_t i = kPrefix.size(), digits = 0;
  // Nine digits at most keep the number within an int; a tenth would stand where the colon must
  // be, so the fallback is returned.
  for (; i < currentTask.size() && std::isdigit(static_cast<unsigned char>(currentTask[i])) && digits < 9; ++i, ++digits)
    n = n * 10 + (currentTask[i] - '0');
  if (digits == 0 || i >= currentTask.size() || currentTask[i] != ':') return fallback;
  return static_cast<int>(n);
}

void MenuPlayStart::StartGameFromMenu() {
  ShowMenu(false);
  TaskManager* tasks = TaskManager::Instance();
  if (!tasks || tasks->TasksData.empty()) return;
  const SaveSystem::MetadataMap slots = SaveSystem::Metadata();
  const std::string key = SaveSystem::CurrentKey();
  const int index = slots.ContainsKey(key) ? TaskIndexOf(slots.Get(key).CurrentTask, 1) : 1;
  tasks->LoadTask(index);  // clamped by the manager to what the slot has open
}

void MenuPlayStart::StartNewGame() {
  // Has to come first, because StartGameFromMenu reads the current key to choose the task.
  SaveSystem::NewSave();
  engine::Log::Info("new game on slot " + SaveSystem::CurrentKey());
  StartGameFromMenu();
}

namespace {
struct MenuPlayStartMethods {
  MenuPlayStartMethods() {
    using engine::ui::UiMethods;
    UiMethods::Register("MenuPlayStart", "StartGameFromMenu", [](engine::Component& c, const engine::ui::EventArg&) {
      static_cast<MenuPlayStart&>(c).StartGameFromMenu();
    });
    UiMethods::Register("MenuPlayStart", "StartNewGame", [](engine::Component& c, const engine::ui::EventArg&) {
      static_cast<MenuPlayStart&>(c).StartNewGame();
    });
  }
} gMenuPlayStartMethods;
}  // namespace

}  // namespace Varnholt::Strideon::UI
