#include "tests/support/WindowFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/GraphicsContext.h"

namespace engine::test {

void WindowFixture::OpenWindow(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings ws;
  ws.width = width;
  ws.height = height;
  ws.hidden = true;
  ws.vsync = false;
  std::string error;
  if (!GraphicsWindow::Open(ws, &error)) STRIDEON_NO_GRAPHICS_CONTEXT() << "no OpenGL 3.3 context can be created here: " << error;
  RenderSystem::Install();
}

void WindowFixture::TearDown() {
  Graphics::Reset();
  EngineFixture::TearDown();
}

std::string WindowFixture::Artifact(const char* name) {
  auto dir = std::filesystem::path(STRIDEON_BUILD_DIR) / "test-artifacts";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

Image WindowFixture::Shot(const char* name, int frames) {
  Frames(frames);
  Image img = Graphics::CaptureScreen();
  img.SavePng(Artifact(name));
  return img;
}

void SmallWindowFixture::SetUp() {
  WindowFixture::SetUp();
  OpenWindow(160, 90);
}

void SmallWindowFixture::TearDown() {
  Graphics::Renderer().settings.antiAliasing = 4;
  WindowFixture::TearDown();
}

std::string Describe(Image::Pixel p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

}  // namespace engine::test
