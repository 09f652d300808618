// Rich-text markup from arbitrary bytes, parsed and laid out with the real DejaVu
// faces. The first byte picks the settings (rich text on or off, wrapping,
// truncating, best fit, alignment), the second the label's size and the
// rectangle; the rest is the text. Parsing and layout must always finish with
// finite quads inside sane bounds; anything else (a crash, an exception, a
// sanitizer report, a hang) is a fault.
#include <cmath>
#include <cstdlib>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace engine::ui;

const FontFaces& Faces() {
  static const FontFaces faces = FontFaces::Load(Text::kDefaultFont);
  return faces;
}

bool Finite(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  Faces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0], dims = data[1];
  const std::string text = strideon::fuzz::Text(data + 2, size - 2);

  TextSettings s;
  const bool rich = flags & 1;
  s.wrap = flags & 2;
  s.truncate = flags & 4;
  s.bestFit = flags & 8;
  s.alignment = static_cast<TextAnchor>((flags >> 4) % 9);
  s.fontSize = 4 + (dims & 31);
  s.minSize = 6;
  s.maxSize = 40;
  // Rectangles from none at all to wider than the screen.
  static const float kWidths[] = {0, 1, 37, 200, 1280, -10, 5000, 90};
  s.size = {kWidths[(dims >> 5) & 7], kWidths[((dims >> 5) + 3) & 7]};
  s.pixelScale = (flags & 64) ? 1.5f : 1.0f;

  const ParsedText parsed = RichText::Parse(text, s.fontSize, rich);
  for (const TextSpan& span : parsed.spans) {
    if (!(span.style.size >= RichText::kMinSize && span.style.size <= RichText::kMaxSize)) abort();
    if (span.style.link >= static_cast<int>(parsed.links.size())) abort();
  }
  if (!rich && parsed.Plain() != text) abort();

  const TextLayoutResult r = LayoutText(parsed, Faces(), s);
  if (!std::isfinite(r.width) || !std::isfinite(r.height) || !std::isfinite(r.scale)) abort();
  if (r.shownLines > r.lines) abort();
  for (const TextQuad& q : r.quads) {
    if (!Finite(q.min) || !Finite(q.max) || !Finite(q.uvMin) || !Finite(q.uvMax)) abort();
    if (q.max.x < q.min.x || q.max.y < q.min.y) abort();
    if (q.uvMin.x < 0 || q.uvMax.x > 1 || q.uvMin.y < 0 || q.uvMax.y > 1) abort();
    if (!q.texture) abort();
  }
  return 0;
}
