#pragma once
// The scene's blood service: bleeding from a stump and one-shot splashes, each a copy of
// a particle-system template that a routine on the service's object keeps until its
// particles have died out.
//
// Bleeding at a part: a copy of Blood at the part's Origin, 0.2 m out along it and fixed
// to it; its start speed is 10 × the parent part's sensitivity, falling by 0.5 per
// second of frame time; when it reaches 0 the copy stops emitting, and it is destroyed
// once its last particle died (or earlier with its Origin).
//
// Without a service (none in the scene's OnAwake list), for a part without Parent or
// Origin, or when the template cannot be made, the request is logged and nothing is left
// behind. The service and its routines hold weak references only.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/IOnAwake.h"

namespace Varnholt::Strideon::Physics {
class BodyPart;
}

namespace Varnholt::Strideon::Resources::Scripts {

class BloodManager : public engine::Component, public SceneManagement::IOnAwake {
 public:
  STRIDEON_COMPONENT_TYPE("BloodManager")

  // Template names (assets/templates/<name>.json) of the two particle systems.
  std::string Blood = "Blood";
  std::string BloodOneShot = "BloodOneShot";

  static inline engine::Event<Physics::BodyPart&> OnBloodStarted;
  using BloodSplashHandler = engine::Event<float, engine::Vec3, engine::Vec3>;
  static inline BloodSplashHandler OnBloodOneShot;

  void Visit(engine::FieldVisitor& v) override;
  // Becomes the service.
  void OnAwake() override;

  // The live service, or none.
  static BloodManager* Instance() { return instance.Get(); }
  // Both run their routine up to its first wait before they return.
  static void StartBlood(Physics::BodyPart& part);
  static void StartBloodOneShot(float magnitude, engine::Vec3 point, engine::Vec3 normal);

 private:
  static inline engine::Ref<BloodManager> instance;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
