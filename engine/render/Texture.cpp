/*
 * Keeps the size, image and depth-sharing state of the textures and calls MarkChanged when an
 * existing one is altered. The render textures do so only for a real difference, so repeating the
 * same Resize in every frame marks nothing.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Texture2D::Texture2D(Image image, bool mipmaps) : image_(std::move(image)), mipmaps_(mipmaps) {}

void Texture2D::SetImage(Image image) {
  image_ = std::move(image);
  MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
  auto t = std::make_shared<Texture2D>(Image::Load(path));
  t->name = path;
  return t;
}

// One instance is shared by all callers, so changing its image, filter or wrap would show
// everywhere it is used.
std::shared_ptr<Texture2D> Texture2D::White() {
  static auto t = std::make_shared<Texture2D>(Image(1, 1, {255, 255, 255, 255}), false);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Black() {
  static auto t = std::make_shared<Texture2D>(Image(1, 1, {0, 0, 0, 255}), false);
  return t;
}

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), depthBits_(depthBits) {
  wrap = WrapMode::Clamp;
}

void RenderTexture::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  MarkChanged();
}

void RenderTexture::ShareDepth(std::shared_ptr<RenderTexture> other) {
  // A texture holding a shared_ptr to itself would never be freed, so sharing with itself means
  // using its own depth.
  if (other.get() == this) other = nullptr;
  if (other == sharedDepth_) return;
  sharedDepth_ = std::move(other);
  MarkChanged();
}

CubeRenderTexture::CubeRenderTexture(int size) : size_(std::max(size, 1)) {
  wrap = WrapMode::Clamp;
  filter = FilterMode::Trilinear;
}

void CubeRenderTexture::Resize(int size) {
  size = std::max(size, 1);
  if (size == size_) return;
  size_ = size;
  MarkChanged();
}

}  // namespace engine
