// The UI canvas with 500 widgets on a 1280x720 overlay: ten sliced panels in a
// grid, each a vertical group of ten rows; a row is a horizontal group holding an
// icon, a label and a button (a sliced image with a label of its own).
//  - CanvasRebuildOneWidget: one label's text changed, then what the change
//    costs a frame: layout brought up to date and the dirty meshes remade.
//  - CanvasDraw: a whole frame of the unchanged canvas (walked, batched and
//    drawn) through Mesa's software rasteriser in a hidden window.
//  - CanvasRaycast: what is under one pointer, the canvas walked beforehand.
//  - GlyphAtlasBuild: printable Latin-1 rasterized and packed at 14 and 28 px
//    from a freshly loaded face; the counter is the time per glyph.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using namespace engine::ui;

constexpr int kPanels = 10, kRows = 10;

// A 32 x 32 white frame with 8 px borders and soft edges.
std::shared_ptr<Sprite> FrameSprite() {
  engine::Image png(32, 32, {255, 255, 255, 255});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (x == 0 || y == 0 || x == 31 || y == 31) png.Data()[(y * 32 + x) * 4 + 3] = 96;
  auto s = std::make_shared<Sprite>();
  s->name = "frame";
  s->texture = std::make_shared<Texture2D>(std::move(png), false);
  s->rect = {0, 0, 32, 32};
  s->border = {8, 8, 8, 8};
  return s;
}

struct Widgets {
  Canvas* canvas = nullptr;
  std::vector<Text*> labels;  // the rows' own labels
  std::vector<Graphic*> graphics;
  int count = 0;              // images, labels, buttons and groups

  RectTransform& Child(const char* name, Transform& parent) {
    ++count;
    return RectTransform::Create(name, &parent);
  }
  Text& Label(RectTransform& rt, const std::string& s, int size) {
    auto* t = rt.GetGameObject().AddComponent<Text>();
    t->SetFontSize(size);
    t->SetText(s);
    t->SetAlignment(TextAnchor::MiddleLeft);
    return *t;
  }

  Widgets() {
    const auto frame = FrameSprite();
    RectTransform& root = RectTransform::Create("Canvas");
    canvas = root.GetGameObject().AddComponent<Canvas>();
    RectTransform& grid = RectTransform::Create("Grid", &root);
    grid.SetAnchors(Vec2(0), Vec2(1), false);
    grid.SetSizeDelta(Vec2(0));
    auto* g = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    g->CellSize = {248, 350};
    g->Spacing = {6, 6};
    g->Pad = {6, 6, 6, 6};
    g->ConstraintMode = GridLayoutGroup::Constraint::FixedColumnCount;
    g->ConstraintCount = 5;
    for (int p = 0; p < kPanels; ++p) {
      RectTransform& panel = Child("Panel", grid);
      auto* bg = panel.GetGameObject().AddComponent<ui::Image>();
      bg->SetSprite(frame);
      bg->SetType(ImageType::Sliced);
      bg->SetColor({0.15f, 0.18f, 0.25f, 0.9f});
      auto* v = panel.GetGameObject().AddComponent<VerticalLayoutGroup>();
      v->Pad = {6, 6, 6, 6};
      v->Spacing = 2;
      for (int r = 0; r < kRows; ++r) {
        RectTransform& row = Child("Row", panel);
        auto* h = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        h->Spacing = 4;
        h->ChildForceExpandWidth = false;
        RectTransform& icon = Child("Icon", row);
        auto* img = icon.GetGameObject().AddComponent<ui::Image>();
        img->SetColor({0.9f, 0.6f + 0.03f * r, 0.2f, 1});
        RectTransform& label = Child("Label", row);
        labels.push_back(&Label(label, "Item <b>" + std::to_string(p * kRows + r) + "</b> score 0", 14));
        RectTransform& button = Child("Button", row);
        auto* bimg = button.GetGameObject().AddComponent<ui::Image>();
        bimg->SetSprite(frame);
        bimg->SetType(ImageType::Sliced);
        auto* b = button.GetGameObject().AddComponent<Button>();
        b->TargetGraphic = bimg;
        RectTransform& caption = Child("Caption", button);
        caption.SetAnchors(Vec2(0), Vec2(1), false);
        caption.SetSizeDelta(Vec2(0));
        Label(caption, "Open", 12).SetColor({0, 0, 0, 1});
      }
    }
    for (const CanvasWalk& walk : WalkAllCanvases())
      for (const WalkItem& item : walk.items)
        if (item.kind == WalkItem::Kind::Draw) graphics.push_back(item.graphic);
  }
  // Layout, then every mesh that is out of date (the clean ones only checked).
  void Rebuild() const {
    Canvas::UpdateAll();
    for (Graphic* g : graphics) benchmark::DoNotOptimize(g->Mesh());
  }
};

struct Headless {
  Headless() {
    Engine::Get().Reset();
    Engine::Get().SetHeadless(true);
  }
  ~Headless() { Engine::Get().Reset(); }
};

void CanvasRebuildOneWidget(benchmark::State& state) {
  Headless engine;
  Widgets w;
  w.Rebuild();
  Text* label = w.labels[w.labels.size() / 2];
  const uint64_t before = label->RebuildCount();
  int n = 0;
  for (auto _ : state) {
    label->SetText("Item <b>50</b> score " + std::to_string(++n % 1000));
    w.Rebuild();
  }
  state.counters["widgets"] = w.count;
  state.counters["labelRebuilds"] = double(label->RebuildCount() - before) / double(state.iterations());
}
BENCHMARK(CanvasRebuildOneWidget)->Unit(benchmark::kMicrosecond);

void CanvasDraw(benchmark::State& state) {
  // Software rendering everywhere, so numbers compare across machines.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Headless engine;
  WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  ws.hidden = true;
  ws.vsync = false;
  std::string error;
  if (!Graphics::OpenWindow(ws, &error)) {
    state.SkipWithError(("no OpenGL 3.3 context: " + error).c_str());
    return;
  }
  {
    auto* gl = dynamic_cast<GlRenderer*>(&Graphics::Renderer());
    Widgets w;
    for (int warm = 0; warm < 3; ++warm) RenderSystem::Instance().Render();
    gl->Finish();
    for (auto _ : state) {
      RenderSystem::Instance().Render();
      gl->Finish();
    }
    state.counters["widgets"] = w.count;
    state.counters["draws"] = gl->Stats().drawCalls;
    state.SetLabel(gl->DeviceDescription());
  }
  Graphics::Reset();
}
BENCHMARK(CanvasDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void CanvasRaycast(benchmark::State& state) {
  Headless engine;
  Widgets w;
  GraphicRaycaster raycaster;
  raycaster.Refresh();
  // Pointers over a grid across the screen: panels, rows, buttons and gaps.
  std::vector<Vec2> points;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 16; ++x) points.push_back({40 + x * 80.0f + y * 3.0f, 20 + y * 80.0f + x * 2.0f});
  std::vector<RaycastResult> hits;
  size_t i = 0, total = 0;
  for (auto _ : state) {
    hits.clear();
    raycaster.RaycastAll(points[i++ % points.size()], hits);
    total += hits.size();
  }
  state.counters["hitsPerPointer"] = double(total) / double(state.iterations());
}
BENCHMARK(CanvasRaycast)->Unit(benchmark::kMicrosecond);

void GlyphAtlasBuild(benchmark::State& state) {
  Headless engine;
  // Printable Latin-1: U+0020..U+007E and U+00A0..U+00FF, as glyph indices.
  std::string chars;
  for (char32_t c = 0x20; c <= 0xFF; ++c) {
    if (c > 0x7E && c < 0xA0) continue;
    if (c < 0x80) {
      chars += static_cast<char>(c);
    } else {
      chars += static_cast<char>(0xC0 | (c >> 6));
      chars += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  std::vector<uint32_t> glyphs;
  for (const auto& g : Font::Load(Text::kDefaultFont)->Shape(chars, 14)) glyphs.push_back(g.glyph);
  const int sizes[] = {14, 28};
  for (auto _ : state) {
    state.PauseTiming();
    auto font = Font::Load(Text::kDefaultFont);  // atlases empty
    state.ResumeTiming();
    for (int size : sizes) {
      GlyphAtlas& atlas = font->Atlas(size);
      for (uint32_t g : glyphs) benchmark::DoNotOptimize(atlas.Get(g));
      atlas.Flush();
    }
    state.PauseTiming();
    font.reset();
    state.ResumeTiming();
  }
  state.counters["glyphs"] = double(glyphs.size() * 2);
  state.counters["perGlyph"] = benchmark::Counter(double(glyphs.size() * 2), benchmark::Counter::kIsIterationInvariantRate |
                                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(GlyphAtlasBuild)->Unit(benchmark::kMillisecond);

}  // namespace
