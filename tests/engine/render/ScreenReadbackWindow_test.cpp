// The screen read back through the renderer's pixel-pack buffers in a real window: the
// pixels are lent, not copied, and a buffer is not reused while its picture is held.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenPixels.h"
#include "engine/scene/GameObject.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

class ScreenReadbackWindowTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(64, 48);
    if (IsSkipped()) return;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->ClearFlags = ClearMode::SolidColor;
    cam->BackgroundColor = {1, 0.5f, 0, 1};
    Frames(2);
  }
  // Requests and takes one read-back; false when the request is refused.
  bool ReadOne(ScreenPixels& out) {
    IRenderer& r = Graphics::Renderer();
    if (!r.RequestScreenRead()) return false;
    for (int i = 0; i < 2000; ++i) {
      if (r.TakeScreenRead(out)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the read-back never finished";
    return false;
  }
};

TEST_F(ScreenReadbackWindowTest, LentPixelsAreTheScreenReadOnAnotherThread) {
  ScreenPixels p;
  ASSERT_TRUE(ReadOne(p));
  EXPECT_EQ(p.width, 64);
  EXPECT_EQ(p.height, 48);
  EXPECT_TRUE(p.rgba.empty()) << "copied, not lent";
  ASSERT_TRUE(p.lease);
  std::vector<uint8_t> seen;
  std::thread reader([&] { p.lease.Read([&](const uint8_t* d, std::size_t n) { seen.assign(d, d + n); }); });
  reader.join();
  ASSERT_EQ(seen.size(), 64u * 48u * 4u);
  EXPECT_EQ(seen[0], 255);
  EXPECT_NEAR(seen[1], 128, 1);
  EXPECT_EQ(seen[2], 0);
}

TEST_F(ScreenReadbackWindowTest, HeldPicturesKeepTheirBuffersUntilGivenBack) {
  std::vector<ScreenPixels> held;
  for (;;) {
    ScreenPixels p;
    if (!ReadOne(p)) break;
    held.push_back(std::move(p));
    ASSERT_LT(held.size(), 100u) << "buffers reused while held";
  }
  ASSERT_GE(held.size(), 3u);
  ScreenPixels more;
  EXPECT_FALSE(ReadOne(more));
  held.front().lease.Drop();
  EXPECT_TRUE(ReadOne(more));
  // The renderer going away takes back what is still held: nothing is read from freed memory.
  Graphics::Reset();
  for (ScreenPixels& p : held)
    EXPECT_FALSE(p.lease.Read([](const uint8_t*, std::size_t) { ADD_FAILURE() << "read after the renderer went"; }));
}

}  // namespace
}  // namespace engine
