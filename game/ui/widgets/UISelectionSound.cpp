/*
 * Passes each pointer entry on to the audio manager with the name SoundName holds at that moment,
 * so a changed name counts from the next entry.
 */
#include "game/ui/widgets/UISelectionSound.h"

#include "game/core/AudioManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::UISelectionSound, "UISelectionSound");

namespace Varnholt::Strideon::Resources::Scripts {

void UISelectionSound::OnPointerEnter(engine::PointerEventData&) {
  Systems::AudioManager::PlayAudioEffect(SoundName, false, true, 1.0f, 1.0f);
}

}  // namespace Varnholt::Strideon::Resources::Scripts
