/*
 * Fills a save-slot row and runs its load and delete clicks through the save system. Init writes
 * the texts, builds the preview picture and connects the buttons. Each click hands the save system
 * a callback that owns the shared ActionState instead of the row, so a late completion can still
 * reach the list. The static anyLoading_ flag is shared by all rows and lets one load run at a
 * time.
 */
#include "game/ui/menu/UISaveSlot.h"


#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "game/ui/menu/PlayTimeText.h"
#include "game/ui/rows/LiteralText.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UISaveSlot, "UISaveSlot");

namespace Varnholt::Strideon::UI {

// Shared by the row's click actions; outlives the row while a load or deletion is pending.
struct UISaveSlot::ActionState {
  bool loading = false;
  engine::Ref<UISaveSlot> row;
  engine::Ref<MenuSaveSelect> menu;
  std::string key;
};

namespace {
// Its address, not its value, goes into the handler key, setting these click handlers apart under
// the row's own key.
int gClickTag = 0;
}

void UISaveSlot::Visit(engine::FieldVisitor& v) {
  v.Field("BodyButton", BodyButton);
  v.Field("Title", Title);
  v.Field("Stats", Stats);
  v.Field("Time", Time);
  v.Field("PreviewImage", PreviewImage);
  v.Field("AspectRatioFitter", AspectRatioFitter);
  v.Field("DeleteButton", DeleteButton);
  v.Field("SaveKey", SaveKey);
}

bool UISaveSlot::Loading() const { return state_ && state_->loading; }

void UISaveSlot::Init(const std::string& title, int completedTasks, float playtime, const std::string& timestamp,
                      const std::vector<uint8_t>& previewPixels, int32_t previewWidth, int32_t previewHeight,
                      const std::string& key, MenuSaveSelect* list) {
  // A new state for each Init: a callback still pending from an earlier one keeps the state it
  // started with.
  state_ = std::make_shared<ActionState>();
  state_->row = this;
  state_->menu = list;
  state_->key = key;
  SetLiteralText(Title.Get(), title);
  SetLiteralText(Stats.Get(), SlotStatsText(completedTasks, playtime));
  SetLiteralText(Time.Get(), timestamp);
  BuildPreview(previewPixels, previewWidth, previewHeight);
  SaveKey = key;
  menu_ = list;
  const engine::HandlerKey clickKey = engine::HandlerKey::Tagged(this, &gClickTag);
  if (BodyButton) BodyButton->OnClick.AddListener(clickKey, [this] { OnBodyClicked(); });
  if (DeleteButton) DeleteButton->OnClick.AddListener(clickKey, [this] { OnDeleteClicked(); });
  // The row moves to the front of its siblings, so of rows initialised one after another the last
  // comes first.
  GetTransform().SetSiblingIndex(0);
}

void UISaveSlot::BuildPreview(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
  float ratio = kPlaceholderRatio;
  // Checked before any pixel is read, because the copy below trusts width and height to match the
  // buffer.
  if (IO::IsValidPreview(width, height, pixels.size())) {
    // Stored bottom row first (as the screen read-back delivers them); pictures here keep
    // their top row first.
    static_assert(sizeof(engine::Rgba8) == 4, "a pixel is its four bytes");
    std::vector<engine::Rgba8> rows;
    rows.reserve(static_cast<std::size_t>(width) * height);
    const auto* stored = reinterpret_cast<const engine::Rgba8*>(pixels.data());
    // Walks the stored rows from last to first to turn the picture over. For a 2 by 3 picture, y
    // runs 2, 1, 0 and copies two pixels each from offsets 4, 2 and 0.
    for (int32_t y = height - 1; y >= 0; --y) {
      const engine::Rgba8* row = stored + static_cast<std::size_t>(y) * width;
      rows.insert(rows.end(), row, row + width);
    }
    previewTexture_ = std::make_shared<engine::Texture2D>(engine::Image(width, height, std::move(rows)), false);
    previewSprite_ = std::make_shared<engine::ui::Sprite>();
    previewSprite_->name = "preview";
    previewSprite_->texture = previewTexture_;
    previewSprite_->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    previewSprite_->pivot = {0.5f, 0.5f};
    if (PreviewImage) PreviewImage->SetSprite(previewSprite_);
    ratio = static_cast<float>(width) / static_cast<float>(height);
  }
  // Runs for the placeholder too, so the fitter gets a ratio either way: 16:9, or width over
  // height, such as 2.0 for 400 by 200.
  if (AspectRatioFitter) {
    AspectRatioFitter->AspectRatio = ratio;
    AspectRatioFitter->SetDirty();
  }
}

void UISaveSlot::OnBodyClicked() {
  // The shared flag blocks the other rows as well; both flags are set before LoadSave, so they
  // already stand if the callback comes at once.
  if (!state_ || state_->loading || anyLoading_) return;
  state_->loading = true;
  anyLoading_ = true;
  auto state = state_;
  IO::SaveSystem::LoadSave(SaveKey, [state] { OnSaveLoaded(state); });
}

void UISaveSlot::OnSaveLoaded(const std::shared_ptr<ActionState>& state) {
  anyLoading_ = false;
  // The list is looked up when the load completes, not when it starts, and is skipped if the
  // reference gives none.
  if (auto* list = state->menu.Get()) list->GoToGame();
  state->loading = false;
}

void UISaveSlot::OnDeleteClicked() {
  if (!state_) return;
  // Tested before the buttons are switched off, so a refused click leaves the row usable.
  if (auto* list = state_->menu.Get(); list && list->DeletesHeld()) return;
  // Both buttons stay off while the deletion is pending, so the slot can be neither loaded nor
  // deleted again meanwhile.
  if (BodyButton) BodyButton->SetInteractable(false);
  if (DeleteButton) DeleteButton->SetInteractable(false);
  auto state = state_;
  IO::SaveSystem::DeleteSave(SaveKey, [state] { OnSaveDeleted(state); });
}

void UISaveSlot::OnSaveDeleted(const std::shared_ptr<ActionState>& state) {
  if (auto* list = state->menu.Get()) list->UpdateSavesAfterDeletion();
  // The row is fetched after the list's update, which may have removed it; the buttons come back
  // only on a row that stays.
  if (auto* row = state->row.Get(); row && !row->DestroyPending()) {
    if (row->BodyButton) row->BodyButton->SetInteractable(true);
    if (row->DeleteButton) row->DeleteButton->SetInteractable(true);
  }
}

}  // namespace Varnholt::Strideon::UI
