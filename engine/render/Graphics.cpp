#include "engine/render/Graphics.h"

#include <SDL.h>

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
  RenderResolution resolution;
  bool fullScreen = false;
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
  r.resolution = s.resolution;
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
  s.fullScreen = settings.mode == WindowMode::BorderlessFullscreen;
  return true;
}

void Graphics::CloseWindow() {
  State& s = S();
  s.gl.reset();  // needs the context, so before the window
  s.window.reset();
}

Window* Graphics::GetWindow() { return S().window.get(); }

glm::ivec2 Graphics::NativeSize() { return Renderer().NativeSize(); }
glm::ivec2 Graphics::ScreenSize() { return Renderer().ScreenSize(); }

void Graphics::SetResolution(int width, int height, bool fullScreen) {
  S().resolution.size = {std::max(width, 0), std::max(height, 0)};
  SetWindowMode(fullScreen ? WindowMode::BorderlessFullscreen : WindowMode::Windowed);
}

void Graphics::SetRenderHeight(int lines) { S().resolution.size = {0, std::max(lines, 0)}; }

const RenderResolution& Graphics::Resolution() { return S().resolution; }

void Graphics::SetRenderScale(float width, float height) {
  S().resolution.scale = glm::clamp(glm::vec2(width, height), glm::vec2(0), glm::vec2(1));
}

void Graphics::SetWindowMode(WindowMode mode) {
  S().fullScreen = mode == WindowMode::BorderlessFullscreen;
  if (auto* w = S().window.get()) w->SetMode(mode);
}

bool Graphics::FullScreen() { return S().fullScreen; }

void Graphics::SetKeepScreenOn(bool on) {
  if (!S().window) return;
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

Graphics::Api Graphics::GraphicsApi() { return S().gl ? Api::OpenGLCore : Api::Null; }

RenderSettings& Graphics::Settings() { return S().settings; }
Color& Graphics::AmbientLight() { return S().ambient; }

Image Graphics::CaptureScreen() { return Renderer().ReadScreen(); }

void Graphics::Reset() {
  CloseWindow();
  State& s = S();
  s.settings = RenderSettings{};
  s.ambient = Color{0.25f, 0.25f, 0.28f, 1.0f};
  s.resolution = RenderResolution{};
  s.fullScreen = false;
}

}  // namespace engine
