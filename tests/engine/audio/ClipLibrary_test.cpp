/*
 * Checks how clip paths become files and shared clips. Different spellings of one file must lead
 * to the same clip object, and a path that leaves the assets folder is refused by an exception.
 */
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include "engine/audio/MediaPath.h"
#include "engine/core/Log.h"
#include "engine/serial/Assets.h"

namespace engine::audio {
namespace {

TEST(AudioClipLibrary, SharesOneClipPerFileWhileHeld) {
  auto a = ClipLibrary::Get("audio/Select.wav");
  auto b = ClipLibrary::Get(Assets::Root() + "/audio/Select.wav");
  ASSERT_EQ(a->GetLoadState(), AudioClip::LoadState::Loaded) << a->Error();
  // Compares pointers: the relative and the absolute spelling must meet in one clip while it is
  // held.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->Name(), "Select");
  EXPECT_NE(ClipLibrary::Get("audio/Dismember.wav"), a);
  EXPECT_EQ(ClipLibrary::Get("audio/NoSuchSound.wav")->GetLoadState(), AudioClip::LoadState::Failed);
}

TEST(AudioMediaPath, PathsNameFilesInTheAssetsFolderOnly) {
  const std::string root = Assets::Root();
  EXPECT_EQ(ResolveMediaPath("video/intro.webm"), root + "/video/intro.webm");
  EXPECT_EQ(ResolveMediaPath(root + "/audio/../video/intro.webm"), root + "/video/intro.webm");
  EXPECT_EQ(ResolveMediaPath("not/in/assets.wav"), root + "/not/in/assets.wav");  // and fails to load there
  EXPECT_EQ(ResolveMediaPath(""), "");
  // The last path looks relative and harmless, but its second ".." climbs above the assets root.
  for (const char* outside : {"/etc/passwd", "../CMakeLists.txt", "audio/../../CMakeLists.txt"})
    EXPECT_THROW(ResolveMediaPath(outside), engine::Error) << outside;
}

}  // namespace
}  // namespace engine::audio
