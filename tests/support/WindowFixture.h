#pragma once
// A fresh engine with a real, hidden window (SDL's offscreen driver, Mesa's
// software rasteriser) and the render system installed. Tests skip when no
// OpenGL 3.3 context can be made here.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "tests/support/EngineFixture.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace engine::test {

class WindowFixture : public EngineFixture {
 protected:
  // Opens the window; call from SetUp before anything else of the test.
  void OpenWindow(int width, int height);
  void TearDown() override;
  // Runs `frames` frames, reads the screen back and saves it as a test artifact
  // (build/test-artifacts/<name>).
  Image Shot(const char* name, int frames = 2);
  // Path of a test artifact, its folder made.
  static std::string Artifact(const char* name);
  // The screen box (x0, y0 from the top-left, x1, y1) of a rect of an overlay canvas.
  static glm::ivec4 ScreenBox(const ui::RectTransform& rt);
  // Expects `piece` (a rect of an overlay canvas) to lie whole on the screen, and hiding it
  // to change what a few pixels in from its left and right sides show, `fromTop` pixels
  // below its top edge (halfway down when negative). The shots are saved as <name>.png and
  // <name>_hidden.png.
  void ExpectWholeAndDrawn(GameObject& piece, const std::string& name, int fromTop = -1);
};

// A 160x90 window for tests of the frame's passes; the anti-aliasing a test changes is put
// back to the default after it.
class SmallWindowFixture : public WindowFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The screen shapes a layout must show whole at: 4:3, 16:9, 5:4, 32:9 and portrait.
inline std::vector<glm::ivec2> ScreenShapes() {
  return {{800, 600}, {1280, 720}, {1280, 1024}, {2560, 720}, {720, 1280}};
}
// "WIDTHxHEIGHT", for artifact names and failure messages.
inline std::string ShapeName(glm::ivec2 size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }
// Names the cases of a test run over screen shapes by their shape.
struct ShapeParamName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return ShapeName(info.param);
  }
};

// "r,g,b" of a pixel, for failure messages.
std::string Describe(Image::Pixel p);

}  // namespace engine::test
