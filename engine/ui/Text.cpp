#include "engine/ui/Text.h"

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

}  // namespace engine
