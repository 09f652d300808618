#pragma once
// One row of the main menu's save-slot list: the slot's task, its completed tasks and
// play time, its time stamp and its preview picture. The body button loads the slot and
// then has the list start the game; the delete button deletes the slot at once (no
// confirmation) and has the list refresh. Outside texts show as they stand (markup
// escaped).
//
// A preview is shown only when its size and bytes are sound (0 < w, h <= 8192 and exactly
// w * h * 4 bytes, stored bottom row first); otherwise the template's placeholder picture
// stays at the ratio 16:9. While any row's slot loads, every row ignores body clicks: the
// game starts on the first choice. A completion that comes after its row was removed still
// calls the list and leaves the removed row alone. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Texture2D;
}
namespace engine::ui {
struct Sprite;
}

namespace Varnholt::Strideon::UI {

class MenuSaveSelect;

class UISaveSlot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UISaveSlot")

  // The ratio of the placeholder picture.
  static constexpr float kPlaceholderRatio = 16.0f / 9.0f;

  engine::Ref<engine::ui::Button> BodyButton;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> Stats;
  engine::Ref<engine::ui::Text> Time;
  engine::Ref<engine::ui::Image> PreviewImage;
  engine::Ref<engine::ui::AspectRatioFitter> AspectRatioFitter;
  engine::Ref<engine::ui::Button> DeleteButton;
  std::string SaveKey;

  void Init(const std::string& title, int completedTasks, float playtime, const std::string& timestamp,
            const std::vector<uint8_t>& previewPixels, int32_t previewWidth, int32_t previewHeight,
            const std::string& key, MenuSaveSelect* list);

  bool Loading() const;
  // The row's own preview picture (none when the placeholder shows).
  const std::shared_ptr<engine::Texture2D>& PreviewTexture() const { return previewTexture_; }
  // True while some row's slot load has not come back.
  static bool AnyLoading() { return anyLoading_; }

  void Visit(engine::FieldVisitor& v) override;

  static void ResetForTests() { anyLoading_ = false; }

 private:
  struct ActionState;
  void OnBodyClicked();
  void OnDeleteClicked();
  static void OnSaveLoaded(const std::shared_ptr<ActionState>& state);
  static void OnSaveDeleted(const std::shared_ptr<ActionState>& state);
  void BuildPreview(const std::vector<uint8_t>& pixels, int32_t width, int32_t height);

  engine::Ref<MenuSaveSelect> menu_;
  std::shared_ptr<ActionState> state_;
  std::shared_ptr<engine::Texture2D> previewTexture_;
  std::shared_ptr<engine::ui::Sprite> previewSprite_;
  static inline bool anyLoading_ = false;
};

}  // namespace Varnholt::Strideon::UI
