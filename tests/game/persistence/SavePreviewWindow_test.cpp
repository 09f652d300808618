// The preview a save captures in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): the frame as shown, rows stored bottom-up.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveSystem.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Utils::MainThreadDispatcher;

class SavePreviewWindowTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A small window keeps the stored picture small, since the test compares it byte for byte.
    OpenWindow(160, 90);
    if (IsSkipped()) return;
    SaveSystem::ResetForTests();
    MainThreadDispatcher::ClearForTests();
    GamesService::Install(nullptr);
    SaveSystem::SetDataPath((TempDir() / "data").string());
    GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->ClearFlags = ClearMode::SolidColor;
    cam->BackgroundColor = {0.1f, 0.2f, 0.6f, 1};
    // A second camera over the top third only, so the frame differs upside down.
    auto* top = GameObject::Create("Top")->AddComponent<Camera>();
    top->ClearFlags = ClearMode::SolidColor;
    top->BackgroundColor = {0.9f, 0.8f, 0.1f, 1};
    top->Rect = {0, 0.66f, 1, 0.34f};
    // The higher depth draws this camera after the first one, whose clear of the whole frame would
    // otherwise wipe out the band.
    top->Depth = 1;
  }
  void TearDown() override {
    // Pending saves are finished, for at most ten seconds, before the state they use is reset and
    // the fixture is torn down.
    SaveSystem::DrainAtQuit(std::chrono::seconds(10));
    SaveSystem::ResetForTests();
    GamesService::ResetToDefault();
    WindowFixture::TearDown();
  }
};

TEST_F(SavePreviewWindowTest, TheStoredPreviewIsTheFrameWithItsRowsReversed) {
  Varnholt::Strideon::Systems::Clock::Init();
  // Taken before the save. Nothing in the scene moves, so the frame the save captures later must
  // match this one.
  Image shown = Shot("save_preview_frame.png");
  SaveSystem::NewSave("AB12CD34");
  bool saved = false;
  SaveSystem::SaveGame(true, [&] { saved = true; });
  // Each round gives the main thread one frame and then lets the worker empty its queue, as the
  // save needs both. The loop ends once the callback has run, or after 100 rounds, when the
  // assertion below fails.
  for (int i = 0; i < 100 && !saved; ++i) {
    Frames(1);
    SaveSystem::Worker().Drain(std::chrono::seconds(5));
  }
  ASSERT_TRUE(saved);
  bool listed = false;
  SaveSystem::LoadMetadata([&] { listed = true; });
  // No frame runs between the request and the check of listed, so this drain alone has to bring
  // about the callback.
  ASSERT_TRUE(SaveSystem::DrainAtQuit(std::chrono::seconds(10)));
  ASSERT_TRUE(listed);
  auto meta = SaveSystem::Metadata().Get("AB12CD34");
  ASSERT_EQ(meta.PreviewImageWidth, shown.Width());
  ASSERT_EQ(meta.PreviewImageHeight, shown.Height());
  Image flipped = shown;
  flipped.FlipVertically();
  // Four bytes a pixel: a 160 x 90 shot needs 57600. The size is settled first because std::equal
  // takes its length from the preview and would read past the image if the preview were longer.
  ASSERT_EQ(meta.PreviewImage.size(), static_cast<std::size_t>(shown.Width()) * shown.Height() * 4);
  EXPECT_TRUE(std::equal(meta.PreviewImage.begin(), meta.PreviewImage.end(), flipped.Data()));
  EXPECT_FALSE(std::equal(meta.PreviewImage.begin(), meta.PreviewImage.end(), shown.Data()))
      << "the frame must not read the same both ways up";
}

}  // namespace
}  // namespace engine
