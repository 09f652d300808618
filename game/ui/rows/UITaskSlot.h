#pragma once
// One task shown as a video file in the desktop's file window. Its owner, the desktop,
// writes the fields (see ApplyDesktopFileRow for its rule: open, or locked as an unfinished
// download with its bar).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/ButtonManager.h"

namespace Varnholt::Strideon::UI {

class UITaskSlot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UITaskSlot")

  engine::Ref<engine::ui::Button> Button;
  engine::Ref<UI::ButtonManager> ButtonManager;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> CreationDate;
  engine::Ref<engine::ui::Text> Size;
  engine::Ref<engine::ui::Image> Icon;
  // The download progress bar (hidden in the template) and its filled part.
  engine::Ref<engine::GameObject> DownloadBar;
  engine::Ref<engine::ui::RectTransform> DownloadProgress;

  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace Varnholt::Strideon::UI
