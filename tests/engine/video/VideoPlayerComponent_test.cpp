/*
 * Runs the video player as a scene component, built from scene data and ticked by engine frames
 * instead of direct updates. A watcher on a second object counts end and error events, so the
 * counts stay readable after the player is gone. The tests cover what the component adds: starting
 * on awake, ignoring the time scale, logging errors, and stopping when disabled or destroyed.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Counts a player's events, as a game component subscribing to them would.
class Watcher : public Component {
 public:
  int ends = 0;
  std::vector<std::string> errors;
  void OnEnd(VideoPlayer&) { ++ends; }
  void OnError(VideoPlayer&, const std::string& message) { errors.push_back(message); }
};

class VideoPlayerComponent : public test::EngineFixture {
 protected:
  // Builds the player through the scene loader so that Url and PlayOnAwake are read as fields. The
  // watcher subscribes after Build, so it misses events raised while the scene is being built.
  VideoPlayer* Make(const std::string& url, bool playOnAwake = false) {
    nlohmann::json doc = {
        {"objects",
         {{{"id", 1},
           {"name", "Intro"},
           {"components",
            {{{"type", "VideoPlayer"}, {"id", 2}, {"fields", {{"Url", url}, {"PlayOnAwake", playOnAwake}}}}}}}}}};
    VideoPlayer* player = SceneFile::Build(doc, "test", SceneManager::ActiveScene()).front()->GetComponent<VideoPlayer>();
    watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    player->loopPointReached.Add(watcher, &Watcher::OnEnd);
    player->errorReceived.Add(watcher, &Watcher::OnError);
    return player;
  }
  // Frames are 1/60 s long, so 0.05 s is 3 frames; rounding keeps a product just under a whole
  // number from losing one.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

  Watcher* watcher = nullptr;
};

TEST_F(VideoPlayerComponent, HeadlessIntroRunsItsLengthAndEndsOnce) {
  VideoPlayer* player = Make("video/intro.webm");
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  Seconds(13.0);
  EXPECT_NEAR(player->Time(), 13.0, 1e-3);
  EXPECT_GT(player->Length(), 13.0);
  EXPECT_EQ(watcher->ends, 0);
  Seconds(player->Length() - 13.0 + 0.05);
  EXPECT_EQ(watcher->ends, 1);
  EXPECT_FALSE(player->IsPlaying());
  Seconds(1.0);
  EXPECT_EQ(watcher->ends, 1);
  EXPECT_TRUE(watcher->errors.empty());
  EXPECT_TRUE(player->Image().Empty());  // the stand-in decodes nothing
  player->Stop();
  EXPECT_EQ(player->Time(), 0.0);
}

TEST_F(VideoPlayerComponent, PlayOnAwakeStartsAndTimeIgnoresTheTimeScale) {
  VideoPlayer* player = Make("video/intro.webm", /*playOnAwake=*/true);
  EXPECT_TRUE(player->IsPlaying());
  Time::SetTimeScale(0.25f);
  Seconds(1.0);
  // Had the scale applied, the clock would read 0.25 s.
  EXPECT_NEAR(player->Time(), 1.0, 1e-3);
}

TEST_F(VideoPlayerComponent, BrokenFileRaisesErrorAndNoEnd) {
  LogCapture log;
  VideoPlayer* player = Make("video/missing.webm");
  player->Play();
  ASSERT_EQ(watcher->errors.size(), 1u);
  EXPECT_NE(watcher->errors.front().find("missing.webm"), std::string::npos);
  EXPECT_TRUE(log.Contains("missing.webm"));
  EXPECT_FALSE(player->IsPlaying());
  Seconds(16.0);
  EXPECT_EQ(watcher->ends, 0);
  EXPECT_EQ(player->Time(), 0.0);
}

TEST_F(VideoPlayerComponent, DisabledOrDestroyedPlayersStopTicking) {
  VideoPlayer* player = Make("video/intro.webm");
  player->Play();
  Seconds(1.0);
  player->SetEnabled(false);
  EXPECT_FALSE(player->IsPlaying());
  // Disabling does more than pause: the clock is back at 0.
  EXPECT_EQ(player->Time(), 0.0);
  const auto before = VideoPlayer::All().size();
  DestroyImmediate(&player->GetGameObject());
  // DestroyImmediate takes the player off the list at once, without waiting for a frame. The raw
  // pointer must not be used from here on.
  EXPECT_EQ(VideoPlayer::All().size(), before - 1);
  Seconds(16.0);
  EXPECT_EQ(watcher->ends, 0);
}

TEST_F(VideoPlayerComponent, EndHandlerMayStopAndDestroyThePlayer) {
  VideoPlayer* player = Make("video/intro.webm");
  // Stops and destroys the player from inside its own end event, which must neither raise the
  // event again nor disturb the frame in progress.
  player->loopPointReached.Add(HandlerKey::Tagged(this, nullptr), [](VideoPlayer& p) {
    p.Stop();
    Destroy(&p.GetGameObject());
  });
  // The Ref turns false once the player is destroyed, which a raw pointer could not show.
  Ref<VideoPlayer> ref(player);
  player->Play();
  Seconds(15.2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(watcher->ends, 1);
  Seconds(1.0);
  EXPECT_EQ(watcher->ends, 1);
}

}  // namespace
}  // namespace engine
