#include "game/core/IntroVideo.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::IntroVideo, "IntroVideo");

namespace Varnholt::Strideon::Snippets {

namespace {
const char* const kSkipBindings[] = {"<Keyboard>/escape", "<Keyboard>/space", "<Gamepad>/start",
                                     "<Gamepad>/buttonSouth", "<Mouse>/leftButton"};
}  // namespace

IntroVideo::IntroVideo() : skipInputs_(std::make_unique<engine::InputActionMap>("IntroSkip")) {
  int i = 0;
  for (const char* path : kSkipBindings) {
    const std::string name = "Skip" + std::to_string(i++);
    skipInputs_->AddAction(name, engine::InputActionType::Button);
    engine::InputBinding b;
    b.path = path;
    b.action = name;
    skipInputs_->AddBinding(b);
  }
}

IntroVideo::~IntroVideo() = default;

void IntroVideo::Visit(engine::FieldVisitor& v) {
  v.Field("Player", Player);
  v.Field("Loading", Loading);
}

void IntroVideo::Awake() {
  if (engine::Preferences::GetInt(kIntroSeen, 0) != 0) {
    StartLoading();
    return;
  }
  if (!Player) {
    engine::Log::Error("IntroVideo on '" + Name() + "': no video player set; loading " + kNextScene);
    StartLoading();
    return;
  }
  // Subscribed before playing, so a file that fails at once is caught too.
  subscribedTo_ = Player;
  Player->loopPointReached.Add(this, &IntroVideo::OnVideoFinished);
  Player->errorReceived.Add(this, &IntroVideo::OnVideoError);
  Player->Play();
}

void IntroVideo::OnEnable() { skipInputs_->Enable(); }
void IntroVideo::OnDisable() { skipInputs_->Disable(); }

void IntroVideo::OnDestroy() { Unsubscribe(); }

void IntroVideo::Unsubscribe() {
  if (engine::VideoPlayer* p = subscribedTo_.Get()) {
    p->loopPointReached.Remove(this, &IntroVideo::OnVideoFinished);
    p->errorReceived.Remove(this, &IntroVideo::OnVideoError);
  }
  subscribedTo_.Reset();
}

void IntroVideo::OnVideoFinished(engine::VideoPlayer&) { StartLoading(); }

// Without this the game would stay on the intro for good: a video that cannot
// play ends here as it would at its end.
void IntroVideo::OnVideoError(engine::VideoPlayer&, const std::string& message) {
  engine::Log::Warning("IntroVideo: the intro cannot play (" + message + "); loading " + kNextScene);
  StartLoading();
}

bool IntroVideo::SkipPressed() const {
  for (const auto& action : skipInputs_->Actions())
    if (action->WasPressedThisFrame()) return true;
  if (const engine::Touchscreen* touch = engine::InputSystem::Get().CurrentTouchscreen())
    if (touch->Touch(0).InProgress()) return true;
  return false;
}

void IntroVideo::Update() {
  if (!Player || Player->Time() < kSkipAfter) return;
  if (SkipPressed()) StartLoading();
}

void IntroVideo::StartLoading() {
  // Once only: the end of the video, an error or a second skip after the load
  // has begun must not start "Game" again.
  if (loadOperation_) return;
  if (Player) Player->Stop();
  Unsubscribe();
  if (Loading) Loading->SetActive(true);
  loadOperation_ = engine::SceneManager::LoadSceneAsync(kNextScene, engine::LoadSceneMode::Single);
  engine::Preferences::SetInt(kIntroSeen, 1);
}

}  // namespace Varnholt::Strideon::Snippets
