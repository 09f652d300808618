#pragma once
// A fresh engine with a real, hidden window (SDL's offscreen driver, Mesa's
// software rasteriser) and the render system installed. Tests skip when no
// OpenGL 3.3 context can be made here.
#include <string>

#include "engine/render/Image.h"
#include "tests/support/EngineFixture.h"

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
};

}  // namespace engine::test
