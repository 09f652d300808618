/*
 * A label that parses and lays out its string on demand and turns the glyphs into mesh quads.
 * Setters that alter a value end in Changed, which raises version_ and drops the parsed text; the
 * two layout inputs compare that version to decide whether to measure again. Parsed and Faces fill
 * themselves when asked, so their callers need no set order. OnPopulateMesh keeps its layout for
 * LinkAt and records index ranges by texture.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

STRIDEON_COMPONENT(engine::ui::Text, "Text");

namespace engine::ui {

void Text::Visit(FieldVisitor& v) {
  VisitGraphic(v);
  v.Field("Text", text_);
  std::string font = fontPath_;
  v.Field("Font", font);
  v.Field("FontSize", fontSize_);
  // Style and overflow are stored as numbers that differ from the members: bold plus italic is 1 |
  // 2 = 3, and for overflow 0 means that wrapping or truncating is on.
  int style = (bold_ ? 1 : 0) | (italic_ ? 2 : 0);
  v.Field("FontStyle", style);
  v.Field("Alignment", alignment_);
  int h = wrap_ ? 0 : 1, vo = truncate_ ? 0 : 1;
  v.Field("HorizontalOverflow", h);
  v.Field("VerticalOverflow", vo);
  v.Field("LineSpacing", lineSpacing_);
  v.Field("BestFit", bestFit_);
  v.Field("MinSize", minSize_);
  v.Field("MaxSize", maxSize_);
  v.Field("RichText", rich_);
  // Writing ends here; the checks and the steps that apply the values are for reading.
  if (!v.Reading()) return;
  if (style < 0 || style > 3) throw Error(v.Where() + ": font style must be 0..3");
  if (static_cast<int>(alignment_) < 0 || static_cast<int>(alignment_) > 8) throw Error(v.Where() + ": alignment must be 0..8");
  if (h < 0 || h > 1 || vo < 0 || vo > 1) throw Error(v.Where() + ": overflow must be 0 or 1");
  bold_ = style & 1;
  italic_ = style & 2;
  wrap_ = h == 0;
  truncate_ = vo == 0;
  fontSize_ = std::clamp(fontSize_, 1, 512);
  try {
    // Loading the font now makes a bad path fail with the field's name rather than later while
    // drawing.
    SetFontPath(font);
    Faces();
  } catch (const std::exception& e) {
    throw Error(v.Where() + " field 'Font': " + e.what());
  }
  // Most fields were read straight into the members, past the setters, so the change has to be
  // announced here.
  Changed();
}

void Text::Changed() {
  ++version_;
  parsedValid_ = false;
  SetVerticesDirty();
  // Its parents' layout only follows if the size it asks for changes.
  if (auto* rt = dynamic_cast<RectTransform*>(&GetTransform())) LayoutRebuilder::MarkLayoutElementChanged(*rt);
}

void Text::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
}

// Clamping comes before the comparison, so asking for 600 on a label already at 512 does nothing.
void Text::SetFontSize(int pixels) {
  pixels = std::clamp(pixels, 1, 512);
  if (pixels == fontSize_) return;
  fontSize_ = pixels;
  Changed();
}

void Text::SetFontPath(const std::string& path) {
  if (path == fontPath_ && facesPath_ == path) return;
  fontPath_ = path;
  // Forces Faces to load again. If that throws, the new path stays set and later calls to Faces
  // retry it.
  facesPath_.clear();
  Faces();
  Changed();
}

void Text::SetFontStyle(bool bold, bool italic) {
  if (bold == bold_ && italic == italic_) return;
  bold_ = bold;
  italic_ = italic;
  Changed();
}

#define STRIDEON_TEXT_SETTER(Name, member, Type) \
  void Text::Set##Name(Type v) {                 \
    if (v == member) return;                     \
    member = v;                                  \
    Changed();                                   \
  }
STRIDEON_TEXT_SETTER(Alignment, alignment_, TextAnchor)
STRIDEON_TEXT_SETTER(Wrap, wrap_, bool)
STRIDEON_TEXT_SETTER(Truncate, truncate_, bool)
STRIDEON_TEXT_SETTER(LineSpacing, lineSpacing_, float)
STRIDEON_TEXT_SETTER(RichText, rich_, bool)
#undef STRIDEON_TEXT_SETTER

void Text::SetBestFit(bool on, int minSize, int maxSize) {
  // The limits are kept as given; LayoutText clamps them when it uses them.
  if (on == bestFit_ && minSize == minSize_ && maxSize == maxSize_) return;
  bestFit_ = on;
  minSize_ = minSize;
  maxSize_ = maxSize;
  Changed();
}

const FontFaces& Text::Faces() {
  if (facesPath_ != fontPath_ || !faces_.regular) {
    faces_ = FontFaces::Load(fontPath_);
    facesPath_ = fontPath_;
  }
  return faces_;
}

// The label's own style is added to the spans after parsing, so markup can add bold or italic but
// cannot take away what the label sets.
const ParsedText& Text::Parsed() {
  if (!parsedValid_) {
    parsed_ = RichText::Parse(text_, static_cast<float>(fontSize_), rich_);
    for (auto& sp : parsed_.spans) {
      sp.style.bold = sp.style.bold || bold_;
      sp.style.italic = sp.style.italic || italic_;
    }
    parsedValid_ = true;
  }
  return parsed_;
}

const std::vector<TextLink>& Text::Links() { return Parsed().links; }

std::string Text::PlainText() { return Parsed().Plain(); }

TextSettings Text::Settings(Vec2 size) const {
  TextSettings s;
  s.size = size;
  s.alignment = alignment_;
  s.wrap = wrap_;
  s.truncate = truncate_;
  s.lineSpacing = lineSpacing_;
  s.bestFit = bestFit_;
  s.minSize = minSize_;
  s.maxSize = maxSize_;
  s.fontSize = static_cast<float>(fontSize_);
  Canvas* c = GetCanvas();
  // Affects the pixel size at which glyphs are rasterized: size 14 on a screen canvas with scale
  // factor 2 uses 28 pixels. World-space canvases and labels without a canvas use 1.
  s.pixelScale = c && c->RootCanvas()->Mode != RenderMode::WorldSpace ? c->RootCanvas()->ScaleFactor() : 1.0f;
  return s;
}

const Texture* Text::MainTexture() const { return ranges_.empty() ? nullptr : ranges_.front().texture; }

void Text::CalculateLayoutInputHorizontal() {
  if (widthVersion_ == version_) return;
  // Set before measuring, so text that fails is logged once per change and keeps its previous
  // width.
  widthVersion_ = version_;
  try {
    TextSettings s = Settings({0, 0});
    // Without wrapping, the widest line gives the natural width. Truncation must be off too,
    // because a height of 0 would hide the lines and LayoutText takes the width from shown lines.
    s.wrap = false;
    s.truncate = false;
    s.bestFit = false;
    preferred_.x = LayoutText(Parsed(), Faces(), s).width;
  } catch (const std::exception& e) {
    Log::Warning(std::string("text cannot be measured: ") + e.what());
  }
}

void Text::CalculateLayoutInputVertical() {
  // Wrapping makes the height depend on the width, so the rectangle's width must be settled before
  // this call.
  const float width = GetRectTransform().GetRect().width;
  if (heightVersion_ == version_ && heightForWidth_ == width) return;
  heightVersion_ = version_;
  heightForWidth_ = width;
  try {
    TextSettings s = Settings({width, 0});
    s.truncate = false;
    s.bestFit = false;
    preferred_.y = LayoutText(Parsed(), Faces(), s).height;
  } catch (const std::exception& e) {
    Log::Warning(std::string("text cannot be measured: ") + e.what());
  }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  // Cleared before the early returns, so that neither old ranges nor old link cells outlive the
  // text they came from.
  ranges_.clear();
  layout_ = TextLayoutResult();
  const auto r = GetRectTransform().GetRect();
  // The negated comparisons also catch NaN sizes.
  if (text_.empty() || !(r.width >= 0) || !(r.height >= 0)) return;
  try {
    layout_ = LayoutText(Parsed(), Faces(), Settings(r.Size()));
  } catch (const std::exception& e) {
    // A missing font shows no text rather than stopping the frame.
    Log::Warning(std::string("text '") + text_ + "' cannot be drawn: " + e.what());
    return;
  }
  // Quads grouped by glyph page, each group one texture range.
  std::vector<const TextQuad*> order;
  for (const auto& q : layout_.quads) order.push_back(&q);
  std::stable_sort(order.begin(), order.end(),
                   [](const TextQuad* a, const TextQuad* b) { return a->texture.get() < b->texture.get(); });
  const Vec4 base = Color();
  for (const TextQuad* q : order) {
    // A colour from markup replaces the label's, but its alpha is multiplied: 0.5 in a label at
    // 0.5 gives 0.25, so fading the label fades coloured spans as well.
    Vec4 c = q->style.hasColor ? Vec4(Vec3(q->style.color), q->style.color.a * base.a) : base;
    const Color32 c32 = Color32::From(c);
    // A range starts at the current index count and grows by the six indices of a quad's two
    // triangles. The sort above keeps quads of one texture next to each other.
    if (ranges_.empty() || ranges_.back().texture != q->texture.get())
      ranges_.push_back({q->texture.get(), static_cast<uint32_t>(vh.CurrentIndexCount()), 0});
    AddQuad(vh, r.Min() + q->min, r.Min() + q->max, q->uvMin, q->uvMax, c32);
    ranges_.back().indexCount += 6;
  }
}

int Text::LinkAt(Vec2 screen, const Camera* camera) {
  Mesh();  // the layout is current
  Vec2 local;
  if (!screen_math::ScreenPointToLocalPointInRectangle(GetRectTransform(), screen, camera, local)) return -1;
  // Layout positions count from the rectangle's lower-left corner. The test uses the cells, not
  // the glyph shapes, so gaps within and above letters count as part of the link.
  const Vec2 p = local - GetRectTransform().GetRect().Min();
  for (const auto& q : layout_.quads)
    if (q.style.link >= 0 && p.x >= q.cellMin.x && p.x <= q.cellMax.x && p.y >= q.cellMin.y && p.y <= q.cellMax.y)
      return q.style.link;
  return -1;
}

static struct TextMethods {
  TextMethods() {
    UiMethods::Register("Text", "SetText", [](Component& c, const EventArg& a) {
      if (auto* s = std::get_if<std::string>(&a)) static_cast<Text&>(c).SetText(*s);
    });
  }
} gTextMethods;

}  // namespace engine::ui
