/*
 * Keeps the process's graphics state in one static object and forwards drawing and queries to the
 * OpenGL renderer when there is one, else to the null renderer. Settings and resolution are held
 * here and copied into the renderer by each Renderer() call, so they outlast a change of surface.
 * A change to either reaches the renderer when Renderer() is next called.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

namespace engine {
namespace {

constexpr glm::ivec2 kHeadlessScreen{1280, 720};

// Members are destroyed in reverse order, so gl, declared after surface, goes while its context
// still exists.
struct State {
  std::unique_ptr<IRenderSurface> surface;
  std::unique_ptr<GlRenderer> gl;
  NullRenderer null{kHeadlessScreen};
  RenderSettings settings;
  Color ambient{0.25f, 0.25f, 0.28f, 1.0f};
  RenderResolution resolution;
  bool fullScreen = false;
  double cpuFrameMs = 0;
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

void Graphics::UseSurface(std::unique_ptr<IRenderSurface> surface, bool fullScreen) {
  State& s = S();
  // The old renderer and surface go before the new ones are set up, and a null surface just leaves
  // the null renderer in use.
  ReleaseSurface();
  if (!surface) return;
  s.surface = std::move(surface);
  s.gl = std::make_unique<GlRenderer>(*s.surface);
  // Only recorded: the surface was made in this mode, so it is not told again.
  s.fullScreen = fullScreen;
}

void Graphics::ReleaseSurface() {
  State& s = S();
  s.gl.reset();  // needs the context, so before the surface
  s.surface.reset();
}

IRenderSurface* Graphics::Surface() { return S().surface.get(); }

glm::ivec2 Graphics::NativeSize() { return Renderer().NativeSize(); }
glm::ivec2 Graphics::ScreenSize() { return Renderer().ScreenSize(); }
glm::ivec2 Graphics::InterfaceSize() { return Renderer().InterfaceSize(); }

void Graphics::SetResolution(int width, int height, bool fullScreen) {
  S().resolution.size = {std::max(width, 0), std::max(height, 0)};
  SetFullScreen(fullScreen);
}

// A width of 0 leaves it to the aspect ratio: 720 lines are stored as {0, 720}, and a negative
// count becomes 0, the native size.
void Graphics::SetRenderHeight(int lines) { S().resolution.size = {0, std::max(lines, 0)}; }

const RenderResolution& Graphics::Resolution() { return S().resolution; }

void Graphics::SetRenderScale(float width, float height) {
  S().resolution.scale = glm::clamp(glm::vec2(width, height), glm::vec2(0), glm::vec2(1));
}

void Graphics::SetFullScreen(bool fullScreen) {
  // Kept even without a surface, so FullScreen() reports the last request when headless, until
  // UseSurface overwrites it.
  S().fullScreen = fullScreen;
  if (auto* surface = S().surface.get()) surface->SetFullScreen(fullScreen);
}

bool Graphics::FullScreen() { return S().fullScreen; }

void Graphics::SetKeepScreenOn(bool on) {
  if (auto* surface = S().surface.get()) surface->SetKeepAwake(on);
}

Graphics::Api Graphics::GraphicsApi() { return S().gl ? Api::OpenGLCore : Api::Null; }

// Handed out by reference, so a caller can edit the settings in place; a renderer obtained earlier
// sees the edit once Renderer() runs again.
RenderSettings& Graphics::Settings() { return S().settings; }
Color& Graphics::AmbientLight() { return S().ambient; }

bool Graphics::DeliversFrameTimings() { return Renderer().DeliversFrameTimings(); }
void Graphics::CaptureFrameTimings() { Renderer().CaptureFrameTimings(); }

uint32_t Graphics::GetLatestFrameTimings(uint32_t count, FrameTiming* out) {
  if (count == 0 || !out) return 0;
  *out = Renderer().LatestFrameTiming();
  // CPU time and render scale are the values held at the time of this call, written over whatever
  // the renderer's record had in those fields.
  out->cpuFrameTime = S().cpuFrameMs;
  out->widthScale = S().resolution.scale.x;
  out->heightScale = S().resolution.scale.y;
  return 1;
}

void Graphics::ReportCpuFrameTime(double milliseconds) { S().cpuFrameMs = milliseconds; }
double Graphics::CpuFrameTime() { return S().cpuFrameMs; }

Image Graphics::CaptureScreen() { return Renderer().ReadScreen(); }

void Graphics::CopyDepth(RenderTexture& source, RenderTexture& destination) {
  Renderer().CopyDepth(source, destination);
}

void Graphics::CopyDepth(RenderTexture& source, RenderTexture& destination, const PixelRect& region) {
  Renderer().CopyDepth(source, destination, region);
}

void Graphics::ClearColor(RenderTexture& target, const Color& color, const PixelRect& region) {
  Renderer().ClearColor(target, color, region);
}

void Graphics::Blit(Texture& source, RenderTexture* destination, const Material* material) {
  Renderer().Blit(source, destination, material);
}

void Graphics::BlitRects(Texture& source, RenderTexture* destination, const Material* material,
                         const std::vector<BlitRect>& rects) {
  Renderer().BlitRects(source, destination, material, rects);
}

void Graphics::Reset() {
  ReleaseSurface();
  State& s = S();
  s.settings = RenderSettings{};
  // Repeats the colour in State's initialiser, so the two have to be changed together.
  s.ambient = Color{0.25f, 0.25f, 0.28f, 1.0f};
  s.resolution = RenderResolution{};
  s.fullScreen = false;
  s.cpuFrameMs = 0;
}

}  // namespace engine
