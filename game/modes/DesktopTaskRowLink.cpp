/*
 * Fills a task-file row's labels and then splits on the lock: a locked row gets an inert button
 * and a download bar, an open one a click handler. The handler's key is built from this component
 * and its Button field, and OnDestroy builds the same key to take it off again.
 */
#include "game/modes/DesktopTaskRowLink.h"

#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::DesktopTaskRowLink, "DesktopTaskRowLink");

namespace Varnholt::Strideon::Gameplay::Managers {

void DesktopTaskRowLink::Show(const TaskFileRow& row, const std::string& downloadingSprite,
                              std::function<void()> clicked) {
  if (auto* t = Title.Get()) t->SetText(row.title);
  if (auto* t = CreationDate.Get()) t->SetText(row.creationDate);
  if (auto* t = Size.Get()) t->SetText(row.size);
  if (auto* bar = DownloadBar.Get()) bar->SetActive(row.locked);
  engine::ui::Button* button = Button.Get();
  if (row.locked) {
    if (button) button->SetInteractable(false);
    if (auto* icon = Icon.Get(); icon && !downloadingSprite.empty()) icon->SetSprite(downloadingSprite);
    if (auto* fill = DownloadProgress.Get()) {
      // The fill's width comes from its anchors alone, since the size delta's x is set to 0: with
      // the left anchor at 0, a progress of 0.4 covers 40% of the parent.
      fill->SetAnchorMax({row.progress, fill->AnchorMax().y});
      fill->SetSizeDelta({0, fill->SizeDelta().y});
    }
    return;
  }
  if (button) button->OnClick.AddListener(engine::HandlerKey::Tagged(this, &Button), [clicked] { clicked(); });
}

void DesktopTaskRowLink::OnDestroy() {
  if (auto* button = Button.Get()) button->OnClick.RemoveListener(engine::HandlerKey::Tagged(this, &Button));
}

void DesktopTaskRowLink::Visit(engine::FieldVisitor& v) {
  v.Field("Button", Button);
  v.Field("Title", Title);
  v.Field("CreationDate", CreationDate);
  v.Field("Size", Size);
  v.Field("Icon", Icon);
  v.Field("DownloadBar", DownloadBar);
  v.Field("DownloadProgress", DownloadProgress);
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
