#pragma once
#include <memory>
#include <string>

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

// Something a material can sample. Texture coordinate (0, 0) is the lower
// left corner of the picture.
class Texture : public GpuResource {
 public:
  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Repeat;
  std::string name;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool IsRenderTexture() const { return false; }
  virtual bool IsCubemap() const { return false; }
};

// A picture uploaded from memory.
class Texture2D : public Texture {
 public:
  explicit Texture2D(Image image, bool mipmaps = true);
  int Width() const override { return image_.Width(); }
  int Height() const override { return image_.Height(); }
  const Image& GetImage() const { return image_; }
  bool Mipmaps() const { return mipmaps_; }
  void SetImage(Image image);

  static std::shared_ptr<Texture2D> Load(const std::string& path);
  // Shared 1x1 textures, the defaults of unset texture properties.
  static std::shared_ptr<Texture2D> White();
  static std::shared_ptr<Texture2D> Black();

 private:
  Image image_;
  bool mipmaps_;
};

// A texture that cameras draw into; the renderer allocates it on first use and
// again after a change of size. Its depth buffer has DepthBits bits (0: none).
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int DepthBits() const { return depthBits_; }
  bool IsRenderTexture() const override { return true; }
  void Resize(int width, int height);
  // Draws with the depth buffer of `other` (null: its own), so that what was drawn there
  // hides what is drawn here without a copy of its depth. While the two differ in size it
  // has its own.
  void ShareDepth(std::shared_ptr<RenderTexture> other);
  const std::shared_ptr<RenderTexture>& SharedDepth() const { return sharedDepth_; }
  // With mip levels, built from what the texture holds when it is next sampled after
  // anything drew into it (a frame that does not sample it builds none).
  bool useMipmaps = false;
  // How many levels below the picture are built and sampled (0: all, down to one pixel).
  int mipLevels = 0;

 private:
  int width_, height_, depthBits_;
  std::shared_ptr<RenderTexture> sharedDepth_;
};

// A cube map the renderer draws into (a reflection probe's), six square faces of
// Size() pixels with a depth buffer, sampled by a world-space direction, with mip levels.
class CubeRenderTexture : public Texture {
 public:
  explicit CubeRenderTexture(int size);
  int Width() const override { return size_; }
  int Height() const override { return size_; }
  int Size() const { return size_; }
  bool IsCubemap() const override { return true; }
  void Resize(int size);

 private:
  int size_;
};

}  // namespace engine
