#pragma once

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

// The ears of the scene. Its volume is global: it scales everything heard,
// with or without a listener object.
class AudioListener : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("AudioListener")

  // [0, 1]; 1 at start.
  static float Volume();
  static void SetVolume(float volume);

  void Awake() override;
};

}  // namespace engine
