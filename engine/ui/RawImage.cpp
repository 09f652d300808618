/*
 * Picks the texture to draw from a camera's target, a video player or a loaded picture, and draws
 * it as one quad. Visit loads the picture when its path changes, OnEnable may give the camera a
 * target, and LateUpdate copies new video pictures into a texture owned by this component.
 * MainTexture and HasPicture read the result when the graphic is drawn.
 */
#include "engine/ui/RawImage.h"

#include <cstring>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/serial/Assets.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"

STRIDEON_COMPONENT(engine::ui::RawImage, "RawImage");

namespace engine::ui {

void RawImage::Visit(FieldVisitor& v) {
  VisitGraphic(v);
  std::string path = texturePath_;
  v.Field("Texture", path);
  v.Field("Camera", SourceCamera);
  v.Field("RenderTextureSize", RenderTextureSize);
  v.Field("Video", Video);
  v.Field("UvRect", uvRect_);
  // The file is loaded only when the path differs from the current one, so reading the same data
  // again costs no load.
  if (v.Reading() && path != texturePath_) {
    texturePath_ = path;
    if (path.empty()) {
      texture_.reset();
    } else {
      try {
        auto t = Texture2D::Load(std::filesystem::path(path).is_absolute() ? path : Assets::Path(path));
        // SetTexture takes the path back from this name, so the texture is still written by its
        // path after being handed to another image.
        t->name = path;
        t->wrap = WrapMode::Repeat;
        texture_ = t;
      } catch (const std::exception& e) {
        throw Error(v.Where() + " field 'Texture': '" + path + "' cannot be read: " + e.what());
      }
    }
    SetAllDirty();
  }
}

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  texturePath_ = texture_ ? texture_->name : "";
  SetMaterialDirty();
}

void RawImage::SetUvRect(Vec4 r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
}

void RawImage::OnEnable() {
  Graphic::OnEnable();
  Camera* c = SourceCamera.Get();
  const glm::ivec2 size(RenderTextureSize);
  // An existing target is kept, and a size outside 1 to 8192 on either axis creates none.
  if (c && !c->TargetTexture && size.x > 0 && size.y > 0 && size.x <= 8192 && size.y <= 8192)
    c->TargetTexture = std::make_shared<RenderTexture>(size.x, size.y);
}

const Texture* RawImage::MainTexture() const {
  if (Camera* c = SourceCamera.Get())
    if (c->TargetTexture) return c->TargetTexture.get();
  if (Video && videoTexture_) return videoTexture_.get();
  return texture_.get();
}

bool RawImage::HasPicture() const {
  if (Video) return videoTexture_ && const_cast<VideoPlayer*>(Video.Get())->IsPlaying();
  if (SourceCamera) return SourceCamera->TargetTexture != nullptr;
  return true;
}

void RawImage::LateUpdate() {
  VideoPlayer* player = Video.Get();
  if (!player) return;
  const auto& frame = player->Image();
  // The counter tells a new picture from one already uploaded, so a paused video costs no copy.
  if (frame.Empty() || player->ImageCounter() == videoCounter_) return;
  videoCounter_ = player->ImageCounter();
  engine::Image img(frame.width, frame.height);
  // Four bytes per pixel, so 640 by 360 takes 921600; a shorter source buffer limits the copy.
  std::memcpy(img.Data(), frame.rgba.data(), std::min(frame.rgba.size(), size_t(frame.width) * frame.height * 4));
  if (videoTexture_ && videoTexture_->Width() == frame.width && videoTexture_->Height() == frame.height) {
    videoTexture_->SetImage(std::move(img));
  } else {
    videoTexture_ = std::make_shared<Texture2D>(std::move(img), false);
    videoTexture_->wrap = WrapMode::Clamp;
    // The texture object itself was replaced, which the material must learn; the branch above
    // keeps the same object.
    SetMaterialDirty();
  }
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  const auto r = GetRectTransform().GetRect();
  if (!(r.width > 0) || !(r.height > 0)) return;
  // A uv rectangle of (0, 0, 2, 1) runs from (0, 0) to (2, 1) and shows a repeating texture twice
  // side by side.
  const Vec2 uvMin(uvRect_.x, uvRect_.y), uvMax(uvRect_.x + uvRect_.z, uvRect_.y + uvRect_.w);
  AddQuad(vh, r.Min(), r.Max(), uvMin, uvMax, Color32::From(Color()));
}

}  // namespace engine::ui
