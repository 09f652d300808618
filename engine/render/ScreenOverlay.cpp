/*
 * Keeps the list of overlays to draw, in joining order, and builds the material and texture of an
 * overlay picture. The list holds plain pointers, and the base destructor takes an overlay out so
 * that none is left dangling.
 */
#include "engine/render/ScreenOverlay.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
std::vector<ScreenOverlay*>& List() {
  static std::vector<ScreenOverlay*> list;
  return list;
}
}  // namespace

ScreenOverlay::~ScreenOverlay() { LeaveOverlays(); }

// This is the live list, not a copy: joining or leaving while a caller iterates over it
// invalidates the caller's iterators.
const std::vector<ScreenOverlay*>& ScreenOverlay::All() { return List(); }

void ScreenOverlay::JoinOverlays() {
  auto& l = List();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void ScreenOverlay::LeaveOverlays() {
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

OverlayPicture::OverlayPicture() : material_(Material::Create("Unlit/Transparent")) {
  // Over everything: no depth test or write, both faces.
  material_->SetInt("_ZTest", 8);
  material_->SetInt("_ZWrite", 0);
  material_->SetInt("_Cull", 0);
}

void OverlayPicture::SetImage(Image image) {
  // At an unchanged size the texture object is kept, so the material's reference stays good;
  // otherwise a new texture must be set on the material.
  if (texture_ && texture_->Width() == image.Width() && texture_->Height() == image.Height()) {
    texture_->SetImage(std::move(image));
    return;
  }
  texture_ = std::make_shared<Texture2D>(std::move(image), false);
  material_->SetMainTexture(texture_);
}

}  // namespace engine
