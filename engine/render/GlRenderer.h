#pragma once
#include <memory>

#include "engine/render/GlScreenReadback.h"
#include "engine/render/GpuFrameTimer.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderer.h"

namespace engine {

// The forward renderer on OpenGL 3.3 core: one directional light (the sun)
// plus ambient light, a shadow map from the sun, opaque geometry first and
// blended geometry back to front, then each camera's lines. Cameras without a
// target draw into an offscreen screen buffer of the render resolution, which
// Present() scales to the whole window. Needs the surface's context current
// on the calling thread for its whole life.
class GlRenderer final : public IRenderer {
 public:
  explicit GlRenderer(IRenderSurface& surface);
  ~GlRenderer() override;

  bool Headless() const override { return false; }
  glm::ivec2 NativeSize() const override;

  void Render(const RenderScene& scene, const std::vector<const CameraView*>& cameras) override;
  Image ReadScreen() override;
  Image ReadTexture(RenderTexture& texture) override;
  void RenderCubemap(const RenderScene& scene, glm::vec3 position, CubeRenderTexture& cube) override;
  void Blit(Texture& source, RenderTexture* destination, const Material* material) override;
  void BlitRects(Texture& source, RenderTexture* destination, const Material* material,
                 const std::vector<BlitRect>& rects) override;
  void CopyDepth(RenderTexture& source, RenderTexture& destination, std::optional<PixelRect> region) override;
  void ClearColor(RenderTexture& target, const Color& color, const PixelRect& region) override;
  void CopyScreen(RenderTexture& destination) override;
  void Present() override;
  // GPU time of each frame from its first Render to its Present.
  bool DeliversFrameTimings() const override { return true; }
  int MaxRenderBufferSize() const override;
  void CaptureFrameTimings() override { timer_.Poll(); }
  FrameTiming LatestFrameTiming() const override { return timer_.Latest(); }
  // Through pixel-pack buffers and fences, lent out mapped (see GlScreenReadback).
  bool RequestScreenRead() override;
  void ExpectScreenReads() override { screenReadsUntil_ = stats_.frames + 8; }
  bool TakeScreenRead(ScreenPixels& out) override { return readback_.Take(out); }

  // The window's pixels as last drawn (after the swap only where the surface keeps them, as
  // SDL's offscreen driver's does), opaque.
  Image ReadWindow();
  // How many vertex buffer sets the interface's canvases have been given (they are reused
  // from frame to frame).
  size_t UiBufferCount() const;
  // Waits until the GPU has finished every queued command (for timing).
  void Finish();
  // The OpenGL version and renderer strings of the context.
  std::string DeviceDescription() const;

 private:
  struct Impl;
  // Draws `source` through `material` by the triangles of `quads` (clip-space positions, uvs).
  void BlitMesh(Texture& source, RenderTexture* destination, const Material* material, const Mesh& quads);
  // The framebuffer and size a blit into `destination` (null: the screen) draws on.
  std::pair<unsigned, glm::ivec2> BlitTarget(RenderTexture* destination);
  IRenderSurface& surface_;
  std::unique_ptr<Impl> impl_;
  GpuFrameTimer timer_;
  GlScreenReadback readback_;
  // Frames up to this one present through the resolved screen, so a read-back finds it
  // current instead of resolving it then (and waiting for that).
  uint64_t screenReadsUntil_ = 0;
  // Frames presented; the last one during which something was blitted or the screen copied.
  uint64_t presents_ = 0, lastBlitPresent_ = 0;
};

}  // namespace engine
