#pragma once
// Plays the intro video on the first start of the game, lets the player skip
// it once 13 s of it have played, then loads "Game". The preference
// "introSeen" remembers that it was shown; later starts load "Game" at once.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
class InputActionMap;
class InputAction;
}  // namespace engine

namespace Varnholt::Strideon::Snippets {

class IntroVideo : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("IntroVideo")

  static constexpr const char* kIntroSeen = "introSeen";
  static constexpr const char* kNextScene = "Game";
  // Playback time from which a skip input counts.
  static constexpr double kSkipAfter = 13.0;

  IntroVideo();
  ~IntroVideo() override;

  // Plays the intro (must be set).
  engine::Ref<engine::VideoPlayer> Player;
  // Shown once loading of "Game" has started (must be set).
  engine::Ref<engine::GameObject> Loading;

  // Stops the video, shows Loading, loads "Game" and remembers that the intro was seen.
  void StartLoading();
  // The load StartLoading began, or none.
  const std::shared_ptr<engine::AsyncOperation>& LoadOperation() const { return loadOperation_; }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnVideoFinished(engine::VideoPlayer& player);
  void OnVideoError(engine::VideoPlayer& player, const std::string& message);
  bool SkipPressed() const;
  void Unsubscribe();

  // Escape, Space, the gamepad's Start and South buttons and the mouse's left
  // button, one action each, for "pressed in this frame".
  std::unique_ptr<engine::InputActionMap> skipInputs_;
  std::shared_ptr<engine::AsyncOperation> loadOperation_;
  engine::Ref<engine::VideoPlayer> subscribedTo_;
};

}  // namespace Varnholt::Strideon::Snippets
