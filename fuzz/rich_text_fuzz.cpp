// Rich text from arbitrary bytes, parsed and laid out: the first byte picks the
// settings (wrapping, truncation, best fit, alignment), the next two the
// rectangle; the rest is the text. Any crash, hang, sanitizer report, exception,
// a size outside 1..512 px or a position that is not finite is a fault.
#include <cmath>
#include <cstdlib>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "fuzz/FuzzSupport.h"

namespace {
engine::ui::FontFaces* gFaces = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  gFaces = new engine::ui::FontFaces(engine::ui::FontFaces::Load(engine::ui::Text::kDefaultFont));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t flags = data[0];
  engine::ui::TextSettings s;
  s.wrap = flags & 1;
  s.truncate = flags & 2;
  s.bestFit = flags & 4;
  s.alignment = static_cast<engine::ui::TextAnchor>((flags >> 3) % 9);
  s.size = {data[1] * 4.0f, data[2] * 2.0f};
  s.fontSize = 8 + (flags >> 5) * 6;
  s.minSize = 4;
  s.maxSize = 64;
  const std::string text = strideon::fuzz::Text(data + 3, size - 3);
  const auto parsed = engine::ui::RichText::Parse(text, s.fontSize, true);
  for (const auto& span : parsed.spans)
    if (!(span.style.size >= 1 && span.style.size <= 512)) std::abort();
  const auto layout = engine::ui::LayoutText(parsed, *gFaces, s);
  for (const auto& q : layout.quads)
    if (!std::isfinite(q.min.x) || !std::isfinite(q.min.y) || !std::isfinite(q.max.x) || !std::isfinite(q.max.y))
      std::abort();
  if (!std::isfinite(layout.width) || !std::isfinite(layout.height)) std::abort();
  return 0;
}
