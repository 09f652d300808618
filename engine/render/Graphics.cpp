#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

namespace engine {
namespace {

constexpr glm::ivec2 kHeadlessScreen{1280, 720};

struct State {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> gl;
  NullRenderer null{kHeadlessScreen};
  RenderSettings settings;
  Color ambient{0.25f, 0.25f, 0.28f, 1.0f};
  int renderHeight = 0;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

IRenderer& Graphics::Renderer() {
  State& s = S();
  IRenderer& r = s.gl ? static_cast<IRenderer&>(*s.gl) : static_cast<IRenderer&>(s.null);
  r.settings = s.settings;
  return r;
}

bool Graphics::Headless() { return !S().gl; }

bool Graphics::OpenWindow(const WindowSettings& settings, std::string* error) {
  State& s = S();
  CloseWindow();
  auto w = Window::Create(settings, error);
  if (!w) return false;
  s.window = std::move(w);
  s.gl = std::make_unique<GlRenderer>(*s.window);
  s.gl->SetRenderHeight(s.renderHeight);
  return true;
}

void Graphics::CloseWindow() {
  State& s = S();
  s.gl.reset();  // needs the context, so before the window
  s.window.reset();
}

Window* Graphics::GetWindow() { return S().window.get(); }

glm::ivec2 Graphics::ScreenSize() { return Renderer().ScreenSize(); }

void Graphics::SetRenderHeight(int lines) {
  State& s = S();
  s.renderHeight = std::max(lines, 0);
  if (s.gl) s.gl->SetRenderHeight(s.renderHeight);
  int h = s.renderHeight > 0 ? std::min(s.renderHeight, kHeadlessScreen.y) : kHeadlessScreen.y;
  s.null.SetScreenSize({static_cast<int>(std::lround(double(kHeadlessScreen.x) * h / kHeadlessScreen.y)), h});
}

int Graphics::RenderHeight() { return S().renderHeight; }

void Graphics::SetWindowMode(WindowMode mode) {
  if (auto* w = S().window.get()) w->SetMode(mode);
}

RenderSettings& Graphics::Settings() { return S().settings; }
Color& Graphics::AmbientLight() { return S().ambient; }

Image Graphics::CaptureScreen() { return Renderer().ReadScreen(); }

void Graphics::Reset() {
  CloseWindow();
  State& s = S();
  s.settings = RenderSettings{};
  s.ambient = Color{0.25f, 0.25f, 0.28f, 1.0f};
  s.renderHeight = 0;
  s.null.SetScreenSize(kHeadlessScreen);
}

}  // namespace engine
