#pragma once
// The start of play from the main menu while the scene has no scene-transition manager:
// while the menu shows, the play's own overlays (PlayObjects) are off; StartGameFromMenu
// switches the menu's objects off, the play's on, and has the task manager load the task
// the current slot was saved on (the "Task N: " of its summary; task 1 for a slot without
// one); StartNewGame first makes a new slot with a random key. Both are offered to scenes by
// these names, as the transition manager offers them, so the menu's controls and the
// save-slot list can call either.
//
// A run started straight into play (a task, an endless level or a slot named on the command
// line) sets SkipMenu before the scene loads: the menu's objects are then switched off when
// this component wakes. Main thread only.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::UI {

class MenuPlayStart : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MenuPlayStart")

  // The objects shown only in the menu (its canvas, its walker and camera).
  std::vector<engine::Ref<engine::GameObject>> MenuObjects;
  // The objects shown only in play (the task's info panel).
  std::vector<engine::Ref<engine::GameObject>> PlayObjects;

  static inline bool SkipMenu = false;

  void StartGameFromMenu();
  void StartNewGame();

  // The task index of a summary's "Task N: ..." text; `fallback` when it has none.
  static int TaskIndexOf(const std::string& currentTask, int fallback);

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

 private:
  void ShowMenu(bool shown);
};

}  // namespace Varnholt::Strideon::UI
