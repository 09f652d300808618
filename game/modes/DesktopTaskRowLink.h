#pragma once
// A task-file row of the desktop's folder for a row object without a row component of
// its own: the title, date and size labels, the icon, and for a locked row the download
// bar filled to its share with the button made inert.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/modes/DesktopParts.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Varnholt::Strideon::Gameplay::Managers {

class DesktopTaskRowLink : public engine::Component, public IDesktopTaskRow {
 public:
  STRIDEON_COMPONENT_TYPE("DesktopTaskRowLink")

  engine::Ref<engine::ui::Button> Button;
  engine::Ref<engine::ui::Text> Title, CreationDate, Size;
  engine::Ref<engine::ui::Image> Icon;
  engine::Ref<engine::GameObject> DownloadBar;
  engine::Ref<engine::ui::RectTransform> DownloadProgress;

  void Show(const TaskFileRow& row, const std::string& downloadingSprite, std::function<void()> clicked) override;
  void Visit(engine::FieldVisitor& v) override;
  void OnDestroy() override;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
