#pragma once
// Components that take part in the second call of a scene's set-up (see SceneHandler).
namespace Varnholt::Strideon::SceneManagement {

class IOnStart {
 public:
  virtual ~IOnStart() = default;
  // Called once at the scene's set-up, after every OnAwake and before the clock starts.
  virtual void OnStart() = 0;
};

}  // namespace Varnholt::Strideon::SceneManagement
