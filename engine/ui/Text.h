#pragma once
// A text label: the string (rich-text markup unless switched off, as for
// untrusted strings: see RichText.h), its font (a regular face; <b> and <i> use
// the bold, oblique and bold oblique faces beside it), size, colour, nine-way
// alignment, wrapping or overflowing sideways, truncating or overflowing
// downwards, line spacing and best fit. It reports its preferred size to
// layouts and lists its links; LinkAt names the one under a screen point.
// Serialized fields: "Text", "Font" (path under the assets folder), "FontSize",
// "FontStyle" (0 normal, 1 bold, 2 italic, 3 bold italic), "Alignment" (0..8),
// "HorizontalOverflow" (0 wrap, 1 overflow), "VerticalOverflow" (0 truncate,
// 1 overflow), "LineSpacing", "BestFit", "MinSize", "MaxSize", "RichText",
// "Color", "RaycastTarget".
#include <memory>
#include <string>
#include <vector>

#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextGenerator.h"

namespace engine::ui {

class Text : public Graphic, public ILayoutElement {
 public:
  STRIDEON_COMPONENT_TYPE("Text")
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
  void Visit(FieldVisitor& v) override;

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int pixels);
  const std::string& FontPath() const { return fontPath_; }
  // Loads the faces; throws engine::Error naming the file when it cannot be read.
  void SetFontPath(const std::string& path);
  bool Bold() const { return bold_; }
  bool Italic() const { return italic_; }
  void SetFontStyle(bool bold, bool italic);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap);
  bool Truncate() const { return truncate_; }
  void SetTruncate(bool truncate);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool on, int minSize, int maxSize);
  bool RichTextEnabled() const { return rich_; }
  void SetRichText(bool on);

  // The links of the text (id, text, index).
  const std::vector<TextLink>& Links();
  // The index of the link under a screen point (`camera`: the canvas's, none for
  // an overlay), -1 for none.
  int LinkAt(Vec2 screen, const Camera* camera);
  // The text with the markup taken out.
  std::string PlainText();
  // The last layout (after the mesh was made): lines, size, best-fit scale.
  const TextLayoutResult& LastLayout() const { return layout_; }

  const Texture* MainTexture() const override;
  const std::vector<TextureRange>* TextureRanges() const override { return &ranges_; }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  float PreferredWidth() const override { return preferred_.x; }
  float PreferredHeight() const override { return preferred_.y; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Changed();
  const ParsedText& Parsed();
  const FontFaces& Faces();
  TextSettings Settings(Vec2 size) const;

  std::string text_;
  std::string fontPath_ = kDefaultFont;
  int fontSize_ = 14;
  bool bold_ = false, italic_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true, truncate_ = true;
  float lineSpacing_ = 1;
  bool bestFit_ = false;
  int minSize_ = 10, maxSize_ = 40;
  bool rich_ = true;

  FontFaces faces_;
  std::string facesPath_;
  ParsedText parsed_;
  bool parsedValid_ = false;
  TextLayoutResult layout_;
  std::vector<TextureRange> ranges_;
  Vec2 preferred_{0};
  // The preferred sizes are measured again only after a change (the height also
  // after a change of width).
  uint64_t version_ = 1, widthVersion_ = 0, heightVersion_ = 0;
  float heightForWidth_ = -1;
};

}  // namespace engine::ui
