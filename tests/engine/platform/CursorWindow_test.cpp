// The cursor image headless, and on SDL's video driver of the environment (offscreen
// makes no colour cursors; under a display, e.g. xvfb-run, the cursors are real).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/platform/Cursor.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::shared_ptr<Texture2D> Picture(int w, int h) { return std::make_shared<Texture2D>(Image(w, h, {255, 255, 255, 255})); }

class CursorTest : public test::EngineFixture {};

// Without a display a request is stored for Current to return, but no SDL cursor is made, so the
// cache stays empty.
TEST_F(CursorTest, HeadlessRequestsAreRecordedOnly) {
  auto arrow = Picture(32, 32);
  Cursor::SetCursor(arrow, {16, 16});
  EXPECT_EQ(Cursor::Current().texture, arrow);
  EXPECT_EQ(Cursor::Current().hotspot, Vec2(16, 16));
  // Outside the 32 x 32 picture on both axes: 40 is cut to the last pixel, 31, and -3 to 0.
  Cursor::SetCursor(arrow, {40, -3}, CursorMode::ForceSoftware);
  EXPECT_EQ(Cursor::Current().hotspot, Vec2(31, 0)) << "the hot spot stays inside the picture";
  EXPECT_EQ(Cursor::Current().mode, CursorMode::ForceSoftware);
  Cursor::SetDefault();
  EXPECT_EQ(Cursor::Current().texture, nullptr);
  EXPECT_EQ(Cursor::Current().hotspot, Vec2(0));
  // Two pictures and one return to the default; the default counts as a request too.
  EXPECT_EQ(Cursor::RequestCount(), 3);
  EXPECT_EQ(Cursor::CachedCount(), 0);
}

class CursorWindowTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    // Set only once SDL video is up. After a skip it stays false, and TearDown then leaves the
    // subsystem alone.
    video = true;
    Runtime::SetHeadless(false);
  }
  void TearDown() override {
    // Comes before SDL video is shut down, since SDL cursors belong to that subsystem.
    Cursor::Reset();
    Runtime::SetHeadless(true);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EngineFixture::TearDown();
  }
  bool video = false;
};

TEST_F(CursorWindowTest, APictureBecomesAColourCursorMadeOnceAndTheDefaultComesBack) {
  auto arrow = Picture(32, 32), other = Picture(24, 24);
  Cursor::SetCursor(arrow, {16, 16});
  // An empty cache after a request means the driver could not make the cursor, so there is nothing
  // to compare.
  if (Cursor::CachedCount() == 0) GTEST_SKIP() << "this video driver makes no colour cursors: " << SDL_GetError();
  SDL_Cursor* shown = SDL_GetCursor();
  EXPECT_NE(shown, SDL_GetDefaultCursor());
  Cursor::SetDefault();
  EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
  Cursor::SetCursor(arrow, {16, 16});
  EXPECT_EQ(SDL_GetCursor(), shown) << "the same picture and hot spot reuse their cursor";
  EXPECT_EQ(Cursor::CachedCount(), 1);
  // Picture and hot spot together select a cached cursor: a new hot spot makes the second, a new
  // picture the third.
  Cursor::SetCursor(arrow, {0, 0});
  Cursor::SetCursor(other, {12, 12});
  EXPECT_EQ(Cursor::CachedCount(), 3);
  // A picture that is gone gives its cursor up.
  other.reset();
  // The entry of the released picture goes with the next request: three becomes two.
  Cursor::SetCursor(arrow, {16, 16});
  EXPECT_EQ(Cursor::CachedCount(), 2);
}

}  // namespace
}  // namespace engine
