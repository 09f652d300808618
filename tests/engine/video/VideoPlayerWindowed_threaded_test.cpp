#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioVideoSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/video/VideoPlayer.h"

namespace engine {
namespace {

// With a window (not headless) the system opens real sound output - here
// SDL's "dummy" driver, which plays on its own thread like a sound card - and
// players decode pictures.
TEST(VideoPlayerWindowed, DecodesPicturesAndPlaysSoundOnTheDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine& engine = Engine::Get();
  engine.Reset();
  engine.SetHeadless(false);
  auto* player = GameObject::Create("Intro")->AddComponent<VideoPlayer>();
  player->SetUrl("video/intro.webm");
  player->Play();
  EXPECT_TRUE(AudioVideoSystem::Installed());
  const std::string backend = audio::Audio::Backend().Name();
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 30.0f);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->Time(), 1.0, 1e-3);
  EXPECT_EQ(player->Width(), 640);
  EXPECT_EQ(player->FrameIndex(), 15);
  EXPECT_GE(player->ImageCounter(), 2u);
  EXPECT_EQ(player->Image().rgba.size(), 640u * 360u * 4u);
  engine.Reset();
  engine.SetHeadless(true);
  EXPECT_STREQ(audio::Audio::Backend().Name(), "null");
  if (backend != "sdl2_mixer") GTEST_SKIP() << "no SDL audio driver; ran on the null backend";
}

}  // namespace
}  // namespace engine
