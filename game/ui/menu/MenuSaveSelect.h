#pragma once
// The main menu's save-slot list: one UISaveSlot row per slot the save system knows,
// except the hidden "TimeAttack" slot, newest time stamp on top (the stamp's text compared
// from its start, month first: across a year's end a December slot stays above a January
// one, as the stored form has it).
//
// Each enabling refreshes: a sign-in to the games service is attempted when the player is
// not signed in (the outcome is ignored; without a service the list refreshes at once),
// then the slots' summaries load on the save worker and RebuildSlots replaces every row
// under SavesParent (other children stay, after the rows). Refreshes may overlap: each
// rebuild removes every row there is, so none is doubled. GoToGame asks Transitions to
// start play: it calls the method "StartGameFromMenu" that Transitions' type offers to
// scenes. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/menu/UISaveSlot.h"

namespace Varnholt::Strideon::UI {

class MenuSaveSelect : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MenuSaveSelect")

  // The method of Transitions that starts play from the menu.
  static constexpr const char* kStartMethod = "StartGameFromMenu";

  // An inactive row that every row copies.
  engine::Ref<UISaveSlot> SavePrefab;
  engine::Ref<engine::ui::RectTransform> SavesParent;
  // The scene-transition manager.
  engine::Ref<engine::Component> Transitions;

  void UpdateSaves();
  // The refresh after a slot was deleted: the rows it lays out move up under the pointer,
  // so for a moment after it no bin takes a click (a double click on one bin would
  // otherwise delete the next slot too).
  void UpdateSavesAfterDeletion();
  bool DeletesHeld() const;
  static constexpr double kDeleteHoldSeconds = 0.5;
  void GoToGame();
  void OnSignInFinished();
  void RebuildSlots();

  // The rows now under SavesParent, top first (rows being removed left out).
  std::vector<UISaveSlot*> Rows() const;

  // Start requests made by any list since the process began (the run report's "starts").
  static int StartRequests() { return startRequests_; }
  // The folder the list gives the save system before each load (the application's data
  // folder; tests point it elsewhere).
  static inline std::function<std::string()> PersistentDataPath;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;

  static void ResetForTests();

 private:
  static inline int startRequests_ = 0;
  bool holdDeletesOnRebuild_ = false;
  double deletesHeldUntil_ = -1;
};

}  // namespace Varnholt::Strideon::UI
