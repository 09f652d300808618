#include "game/ui/text/TextLinkClickHandler.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"

STRIDEON_COMPONENT(Varnholt::Utils::TextLinkClickHandler, "TextLinkClickHandler");

namespace Varnholt::Utils {

void TextLinkClickHandler::Awake() {
  textComponent_ = GetComponent<engine::ui::Text>();
  if (textComponent_) {
    // Every label here is drawn by a canvas: the nearest one decides the camera.
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(GetTransform());
    if (canvas && canvas->EffectiveMode() != engine::ui::RenderMode::ScreenSpaceOverlay)
      eventCamera_ = canvas->EventCamera();
    else if (!canvas)
      eventCamera_ = engine::Camera::Main();
  }
}

void TextLinkClickHandler::OnPointerClick(engine::PointerEventData& data) {
  engine::Log::Info(Name() + ".OnPointerClick(): Caught a click...");
  if (!textComponent_) return;
  int index = textComponent_->LinkAt(data.position, eventCamera_.Get());
  if (index < 0) return;
  const auto& links = textComponent_->Links();
  if (index >= static_cast<int>(links.size())) return;
  HandleLinkClick(links[index].id, links[index].text, index);
}

void TextLinkClickHandler::HandleLinkClick(const std::string& linkId, const std::string&, int) {
  engine::Log::Info(Name() + ".HandleLinkClick(): Link ID #" + linkId + " clicked!");
  engine::UrlOpener::Open(linkId);
}

}  // namespace Varnholt::Utils
