#pragma once
// A line of text on the screen: the string, font, size in pixels, colour, and
// where it sits (an anchor point given as a fraction of the screen, origin at
// the bottom left, an offset in pixels from it, and the pivot of the text's
// box that goes there). The text is rasterized on demand into a coverage image
// that a renderer shows as a screen-space quad.
// Serialized fields: "Text", "Font" (path under the assets folder), "FontSize",
// "Color" ([r, g, b, a]), "Anchor", "Position", "Pivot".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Font.h"

namespace engine {

class Text : public Component, public ScreenOverlay {
 public:
  STRIDEON_COMPONENT_TYPE("Text")

  static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

  void Visit(FieldVisitor& v) override;

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int pixels);
  const Vec4& Color() const { return color_; }
  void SetColor(const Vec4& color);
  const std::string& FontPath() const { return fontPath_; }
  void SetFontPath(const std::string& path);
  Vec2 Anchor() const { return anchor_; }
  void SetAnchor(Vec2 anchor) { anchor_ = anchor; }
  Vec2 Position() const { return position_; }
  void SetPosition(Vec2 pixels) { position_ = pixels; }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }

  // The font (loaded on first use); throws engine::Error when it cannot be read.
  std::shared_ptr<Font> GetFont();
  // The text rasterized with the current font and size; remade only after a change.
  const TextBitmap& Bitmap();
  // Grows whenever the string, font, size or colour changes, so a renderer
  // knows when to upload the image again.
  uint64_t Version() const { return version_; }

  // The text's box on a screen of `screenSize` pixels: bottom-left corner and size, in pixels.
  Vec4 ScreenRect(glm::ivec2 screenSize);

  void OnEnable() override { JoinOverlays(); }
  void OnDisable() override { LeaveOverlays(); }
  bool GetOverlay(glm::ivec2 screen, const Material*& material, glm::vec4& rect) override;

 private:
  void Changed();

  std::string text_;
  std::string fontPath_ = kDefaultFont;
  int fontSize_ = 14;
  Vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
  Vec2 anchor_{0.5f, 0.5f};
  Vec2 position_{0.0f, 0.0f};
  Vec2 pivot_{0.5f, 0.5f};

  std::shared_ptr<Font> font_;
  std::string loadedFontPath_;
  TextBitmap bitmap_;
  uint64_t bitmapVersion_ = 0;
  uint64_t version_ = 1;
  OverlayPicture picture_;
  uint64_t pictureVersion_ = 0;
};

}  // namespace engine
