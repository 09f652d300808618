#pragma once
// Components that take part in the first call of a scene's set-up (see SceneHandler).
namespace Varnholt::Strideon::SceneManagement {

class IOnAwake {
 public:
  virtual ~IOnAwake() = default;
  // Called once at the scene's set-up, after its root objects are switched on and
  // before any OnStart.
  virtual void OnAwake() = 0;
};

}  // namespace Varnholt::Strideon::SceneManagement
