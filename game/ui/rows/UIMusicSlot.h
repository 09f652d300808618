#pragma once
// One track of the music player's list; the player writes the fields (see ApplyMusicRow).
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/ButtonManager.h"

namespace Varnholt::Strideon::UI {

class UIMusicSlot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UIMusicSlot")

  engine::Ref<engine::ui::Button> Button;
  engine::Ref<UI::ButtonManager> ButtonManager;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> Artist;
  engine::Ref<engine::ui::Text> Length;

  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace Varnholt::Strideon::UI
