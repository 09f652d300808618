/*
 * Wires the four clip buttons to the recorder operations once, when the component starts.
 */
#include "game/persistence/ClipButtons.h"

#include "game/persistence/AndroidUtils.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::ClipButtons, "ClipButtons");

namespace Varnholt::Strideon::Resources::Scripts {

void ClipButtons::Visit(engine::FieldVisitor& v) {
  v.Field("Prepare", Prepare);
  v.Field("Record", Record);
  v.Field("Stop", Stop);
  v.Field("Save", Save);
}

void ClipButtons::Start() {
  auto bind = [this](const engine::Ref<engine::ui::Button>& button, void (AndroidUtils::*op)()) {
    // An unassigned button is skipped. The bridge is looked up at each click, not captured here,
    // so a click reaches whichever instance is live then. The key ties the listener to this
    // component and button.
    if (engine::ui::Button* b = button.Get())
      b->OnClick.AddListener(engine::HandlerKey::Tagged(this, b), [op] {
        if (AndroidUtils* u = AndroidUtils::Instance()) (u->*op)();
      });
  };
  bind(Prepare, &AndroidUtils::PrepareRecorder);
  bind(Record, &AndroidUtils::StartRecording);
  bind(Stop, &AndroidUtils::StopRecording);
  bind(Save, &AndroidUtils::SaveVideoToGallery);
}

}  // namespace Varnholt::Strideon::Resources::Scripts
