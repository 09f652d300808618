/*
 * Rebuilds the save-slot rows from the save system's summaries in steps joined by callbacks.
 * OnEnable leads, through a sign-in where one is needed, to UpdateSaves, which starts the load
 * that ends in RebuildSlots. A deletion enters at UpdateSavesAfterDeletion and leaves a flag that
 * the next rebuild turns into a short hold on further deletes. The callbacks test a reference to
 * the list first, so they do nothing once it is gone.
 */
#include "game/ui/menu/MenuSaveSelect.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/ui/UiEvent.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveSystem.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::MenuSaveSelect, "MenuSaveSelect");

namespace Varnholt::Strideon::UI {

using IO::SaveSystem;

void MenuSaveSelect::Visit(engine::FieldVisitor& v) {
  v.Field("SavePrefab", SavePrefab);
  v.Field("SavesParent", SavesParent);
  v.Field("Transitions", Transitions);
}

void MenuSaveSelect::ResetForTests() {
  startRequests_ = 0;
  PersistentDataPath = nullptr;
  UISaveSlot::ResetForTests();
}

void MenuSaveSelect::OnEnable() {
  auto service = IO::GamesService::Current();
  if (!service || service->IsAuthenticated()) {
    UpdateSaves();
    return;
  }
  engine::Ref<MenuSaveSelect> self(this);
  service->Authenticate([self](IO::SignInStatus) {
    if (auto* list = self.Get()) list->OnSignInFinished();
  });
}

void MenuSaveSelect::OnSignInFinished() { UpdateSaves(); }

void MenuSaveSelect::UpdateSaves() {
  // The folder is set before the load begins, so the summaries are read from the right place.
  SaveSystem::SetDataPath(PersistentDataPath ? PersistentDataPath() : SaveSystem::DefaultDataPath());
  engine::Ref<MenuSaveSelect> self(this);
  SaveSystem::LoadMetadata([self] {
    if (auto* list = self.Get()) list->RebuildSlots();
  });
}

void MenuSaveSelect::UpdateSavesAfterDeletion() {
  // Only a flag is set here, because the hold must run from the moment the rows move, and that
  // comes after the load.
  holdDeletesOnRebuild_ = true;
  UpdateSaves();
}

bool MenuSaveSelect::DeletesHeld() const { return engine::Time::RealtimeSinceStartup() < deletesHeldUntil_; }

void MenuSaveSelect::GoToGame() {
  // Counts requests, not successful starts: it rises even when no start method is found below.
  ++startRequests_;
  engine::Component* target = Transitions.Get();
  const engine::ui::UiMethods::Invoker* start =
      target ? engine::ui::UiMethods::Find(*target, kStartMethod) : nullptr;
  if (!start) {
    engine::Log::Warning("save-slot list: no scene-transition manager to start the game");
    return;
  }
  (*start)(*target, {});
}

std::vector<UISaveSlot*> MenuSaveSelect::Rows() const {
  std::vector<UISaveSlot*> rows;
  auto* parent = SavesParent.Get();
  if (!parent) return rows;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    engine::GameObject& child = parent->GetChild(i)->GetGameObject();
    // Destruction is deferred, so a removed row can still be a child here and must not be counted
    // as a live one.
    if (child.DestroyPending()) continue;
    if (auto* row = child.GetComponent<UISaveSlot>()) rows.push_back(row);
  }
  return rows;
}

void MenuSaveSelect::RebuildSlots() {
  auto* parent = SavesParent.Get();
  if (!parent) return;
  for (UISaveSlot* row : Rows()) {
    // Switched off first, so the old row disappears at once instead of showing beside its
    // replacement until it is destroyed.
    row->GetGameObject().SetActive(false);
    engine::Destroy(&row->GetGameObject());
  }
  // Reads and clears the flag in one step, so later refreshes do not extend the hold. A rebuild at
  // 12.0 s holds deletes until 12.5 s.
  if (std::exchange(holdDeletesOnRebuild_, false))
    deletesHeldUntil_ = engine::Time::RealtimeSinceStartup() + kDeleteHoldSeconds;
  const SaveSystem::MetadataMap slots = SaveSystem::Metadata();  // one snapshot
  UISaveSlot* prefab = SavePrefab.Get();
  nlohmann::json rowDoc;  // the template written out once per rebuild, each row read from it
  for (const auto& [key, slot] : slots) {
    if (slot.Key == IO::kTimeAttackSlot) continue;
    try {
      // Thrown so that a missing template is logged with the slot's key through the same handler
      // as other failures.
      if (!prefab) throw std::runtime_error("no row template");
      if (rowDoc.is_null()) rowDoc = engine::SceneFile::Write({&prefab->GetGameObject()});
      engine::GameObject* copy = engine::Templates::Instantiate(rowDoc, "copy of '" + prefab->GetGameObject().Name() + "'", parent);
      copy->SetActive(true);
      auto* row = copy->GetComponent<UISaveSlot>();
      if (!row) throw std::runtime_error("the row template has no UISaveSlot");
      row->Init(slot.CurrentTask, slot.CompletedTasks, slot.Playtime, slot.Timestamp, slot.PreviewImage,
                slot.PreviewImageWidth, slot.PreviewImageHeight, slot.Key, this);
    } catch (const std::exception& e) {
      engine::Log::Error("save-slot list: the row of slot " + key + " could not be built: " + e.what());
      // The first failure ends the rebuild: rows already built stay, and the slots after it get
      // none.
      return;
    }
  }
}

}  // namespace Varnholt::Strideon::UI
