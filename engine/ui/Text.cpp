#include "engine/ui/Text.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::Text, "Text");

namespace engine {

void Text::Visit(FieldVisitor& v) {
  v.Field("Text", text_);
  v.Field("Font", fontPath_);
  v.Field("FontSize", fontSize_);
  v.Field("Color", color_);
  v.Field("Anchor", anchor_);
  v.Field("Position", position_);
  v.Field("Pivot", pivot_);
  if (v.Reading()) Changed();
}

void Text::Changed() { ++version_; }

void Text::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
}

void Text::SetFontSize(int pixels) {
  if (pixels == fontSize_) return;
  fontSize_ = pixels;
  Changed();
}

void Text::SetColor(const Vec4& color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void Text::SetFontPath(const std::string& path) {
  if (path == fontPath_) return;
  fontPath_ = path;
  Changed();
}

std::shared_ptr<Font> Text::GetFont() {
  if (!font_ || loadedFontPath_ != fontPath_) {
    font_ = Font::Shared(fontPath_);
    loadedFontPath_ = fontPath_;
  }
  return font_;
}

const TextBitmap& Text::Bitmap() {
  if (bitmapVersion_ != version_) {
    bitmap_ = GetFont()->Rasterize(text_, fontSize_);
    bitmapVersion_ = version_;
  }
  return bitmap_;
}

Vec4 Text::ScreenRect(glm::ivec2 screenSize) {
  const TextBitmap& b = Bitmap();
  const Vec2 size(static_cast<float>(b.width), static_cast<float>(b.height));
  const Vec2 at = anchor_ * Vec2(screenSize) + position_ - pivot_ * size;
  return {at.x, at.y, size.x, size.y};
}

bool Text::GetOverlay(glm::ivec2 screen, const Material*& material, glm::vec4& rect) {
  if (text_.empty()) return false;
  if (pictureVersion_ != version_) {
    pictureVersion_ = version_;
    try {
      const TextBitmap& b = Bitmap();
      if (b.Empty()) return false;
      Image img(b.width, b.height);
      std::vector<uint8_t> rgba = b.ToRgba(color_);
      std::memcpy(img.Data(), rgba.data(), rgba.size());
      picture_.SetImage(std::move(img));
    } catch (const std::exception& e) {
      // A missing font shows no text rather than stopping the frame; said once per change.
      Log::Warning(std::string("text '") + text_ + "' cannot be drawn: " + e.what());
      return false;
    }
  }
  if (picture_.Empty()) return false;
  material = picture_.GetMaterial();
  rect = ScreenRect(screen);
  return true;
}

}  // namespace engine
