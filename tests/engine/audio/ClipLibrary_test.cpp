#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include "engine/audio/MediaPath.h"

namespace engine::audio {
namespace {

TEST(AudioClipLibrary, SharesOneClipPerFileWhileHeld) {
  auto a = ClipLibrary::Get("audio/Select.wav");
  auto b = ClipLibrary::Get(std::string(STRIDEON_ASSETS_DIR) + "/audio/Select.wav");
  ASSERT_EQ(a->GetLoadState(), AudioClip::LoadState::Loaded) << a->Error();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->Name(), "Select");
  EXPECT_NE(ClipLibrary::Get("audio/Dismember.wav"), a);
  EXPECT_EQ(ClipLibrary::Get("audio/NoSuchSound.wav")->GetLoadState(), AudioClip::LoadState::Failed);
}

TEST(AudioMediaPath, RelativePathsNameAssets) {
  EXPECT_EQ(ResolveMediaPath("video/intro.webm"), std::string(STRIDEON_ASSETS_DIR) + "/video/intro.webm");
  EXPECT_EQ(ResolveMediaPath("/abs/x.wav"), "/abs/x.wav");
  EXPECT_EQ(ResolveMediaPath("not/in/assets.wav"), "not/in/assets.wav");
  EXPECT_EQ(ResolveMediaPath(""), "");
}

}  // namespace
}  // namespace engine::audio
