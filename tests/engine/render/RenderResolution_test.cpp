#include <gtest/gtest.h>

#include "engine/render/RenderResolution.h"

namespace engine {
namespace {

struct Case {
  glm::ivec2 native, size;
  glm::vec2 scale;
  glm::ivec2 expected;
};

TEST(RenderResolution, BufferSizeNeverExceedsTheWindow) {
  const Case cases[] = {
      {{1920, 1080}, {0, 0}, {1, 1}, {1920, 1080}},      // native
      {{2400, 1080}, {1600, 720}, {1, 1}, {1600, 720}},  // an exact size below the window
      {{1280, 720}, {1920, 1080}, {1, 1}, {1280, 720}},  // capped
      {{1920, 1080}, {0, 720}, {1, 1}, {1280, 720}},     // lines at the window's aspect
      {{1600, 721}, {0, 720}, {1, 1}, {1598, 720}},
      {{1280, 720}, {0, 900}, {1, 1}, {1280, 720}},
      {{1280, 720}, {0, 0}, {0.6f, 0.6f}, {768, 432}},   // scalable buffers
      {{1280, 720}, {0, 0}, {0, 0}, {1, 1}},             // at least one pixel
      {{1280, 720}, {0, 0}, {3, 1}, {1280, 720}},        // factors capped at 1
  };
  for (const auto& c : cases) {
    RenderResolution r{c.size, c.scale};
    EXPECT_EQ(r.For(c.native), c.expected) << c.native.x << "x" << c.native.y << " asked " << c.size.x << "x"
                                           << c.size.y << " scale " << c.scale.x;
  }
}

}  // namespace
}  // namespace engine
