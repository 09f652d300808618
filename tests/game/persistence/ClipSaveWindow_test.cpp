// The desktop's whole clip path in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): prepared, recorded, stopped, saved into the videos folder, announced, and
// the folder shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/DataPaths.h"
#include "engine/platform/FolderOpener.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoDecoder.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/AndroidUtils.h"
#include "game/persistence/DesktopActivity.h"
#include "game/persistence/Toast.h"
#include "tests/support/WindowFixture.h"

namespace clip_save_window_test {
namespace {

namespace fs = std::filesystem;
using namespace Varnholt::Strideon::Resources::Scripts;

// Sets up a camera with a plain background, the dispatcher and the AndroidUtils bridge in a real
// window. The folder launcher is replaced, so showing the folder only records what would have been
// opened.
class ClipSaveWindow : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    // A skip inside OpenWindow returns only from that function, so SetUp has to stop here itself
    // or it would go on without a window.
    if (IsSkipped()) return;
    AndroidUtils::ResetForTests();
    Toast::ClearForTests();
    // Clips left by an earlier run would break the check that the folder is still empty.
    fs::remove_all(DesktopActivity::GalleryFolder());
    fs::remove_all(engine::io::AppDataDir());
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = {0.2f, 0.6f, 0.3f, 1};
    engine::GameObject::Create("Dispatcher")->AddComponent<Varnholt::Utils::MainThreadDispatcher>();
    bridge = engine::GameObject::Create("AndroidUtils")->AddComponent<AndroidUtils>();
    engine::FolderOpener::SetLauncherForTests([this](const std::vector<std::string>& argv) {
      // Keeps the last argument, the address of the folder; returning true reports a successful
      // launch.
      opened.push_back(argv.back());
      return true;
    });
  }
  void TearDown() override {
    // The launcher captures this fixture, so it is taken out before the fixture goes.
    engine::FolderOpener::SetLauncherForTests(nullptr);
    AndroidUtils::ResetForTests();
    WindowFixture::TearDown();
    fs::remove_all(DesktopActivity::GalleryFolder());
    fs::remove_all(engine::io::AppDataDir());
  }
  AndroidUtils* bridge = nullptr;
  std::vector<std::string> opened;
};

TEST_F(ClipSaveWindow, ARecordedClipLandsInTheVideosFolder) {
  Frames(1);
  // The 1280 x 720 window is scaled to a width of 720, which makes the height 720 * 720 / 1280 =
  // 405.
  EXPECT_EQ(bridge->Setup().width, 720);
  EXPECT_EQ(bridge->Setup().height, 405);
  bridge->PrepareRecorder();
  Frames(1);
  const fs::path recording = fs::path(engine::io::AppDataDir()) / "Rec.mp4";
  // The recorder writes under the ".part" name, and the plain name appears only once the file is
  // finished, so an incomplete clip cannot be taken for a whole one.
  EXPECT_TRUE(fs::exists(recording.string() + ".part"));
  bridge->StartRecording();
  Frames(60);
  bridge->SaveVideoToGallery();  // while recording: waits for the finished file
  Frames(5);
  EXPECT_TRUE(bridge->Saving());
  EXPECT_TRUE(!fs::exists(DesktopActivity::GalleryFolder()) || fs::is_empty(DesktopActivity::GalleryFolder()));
  engine::Runtime::SetHeadless(false);  // the folder is shown only with a display
  bridge->StopRecording();
  // No frame runs between the stop and this check: the file is finished inside StopRecording, and
  // the pending save follows in the next frames.
  EXPECT_TRUE(fs::exists(recording));
  EXPECT_FALSE(fs::exists(recording.string() + ".part"));
  Frames(3);
  engine::Runtime::SetHeadless(true);
  ASSERT_FALSE(bridge->LastSavedClip().empty());
  const fs::path saved = bridge->LastSavedClip();
  EXPECT_EQ(saved.parent_path(), fs::path(DesktopActivity::GalleryFolder()));
  // rfind with position 0 can match only at the start, so it tests for a prefix.
  EXPECT_EQ(saved.filename().string().rfind("Clip_", 0), 0u);
  engine::video::VideoInfo info;
  std::string error;
  ASSERT_TRUE(engine::video::VideoDecoder::Probe(saved.string(), info, error)) << error;
  EXPECT_EQ(info.width, 720);
  // One line less than the 405 set up, because the encoded height is even.
  EXPECT_EQ(info.height, 404);
  ASSERT_EQ(Toast::History().size(), 1u);
  EXPECT_EQ(Toast::History()[0], "Clip saved as " + saved.string());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("file://", 0), 0u);
  // The folder name contains a space, which has to be escaped in a file address.
  EXPECT_NE(opened[0].find("Strideon%20Clips"), std::string::npos);
  Frames(70);  // re-prepared after a second
  EXPECT_FALSE(bridge->Saving());
  // The new partial file shows that the recorder is ready for another clip.
  EXPECT_TRUE(fs::exists(recording.string() + ".part"));
}

}  // namespace
}  // namespace clip_save_window_test
