/*
 * Answers pointer queries from a stored snapshot of the canvas walks. Refresh or Walk takes the
 * snapshot, and RaycastAll and Topmost read it without updating it, so it must be taken again
 * after objects move or change order. Screen bounds give overlay graphics a cheap first test
 * before the exact one in local space.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void GraphicRaycaster::Refresh() {
  Canvas::UpdateAll();
  Walk();
}

void GraphicRaycaster::Walk() {
  WalkAllCanvases(walks_);
  // Other canvas modes keep an empty list, which RaycastAll takes as no bounds to test.
  bounds_.assign(walks_.size(), {});
  for (size_t w = 0; w < walks_.size(); ++w) {
    const CanvasWalk& walk = walks_[w];
    if (walk.canvas->EffectiveMode() != RenderMode::ScreenSpaceOverlay) continue;
    const Mat4 model = walk.canvas->RootCanvas()->GetTransform().LocalToWorldMatrix();
    auto& b = bounds_[w];
    b.reserve(walk.items.size());
    for (const WalkItem& item : walk.items) {
      const auto r = item.graphic->GetRectTransform().GetRect();
      const Mat4 m = model * item.toCanvas;
      Vec2 mn(INFINITY), mx(-INFINITY);
      // All four corners are needed because a rotated rectangle's extremes can lie at any of them.
      // An entry is added for every item, mask pops included, so that bounds and items share an
      // index.
      for (Vec2 p : {r.Min(), r.Max(), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y)}) {
        const Vec2 q(m * Vec4(p, 0, 1));
        mn = glm::min(mn, q);
        mx = glm::max(mx, q);
      }
      // Half a pixel of margin keeps rounding from rejecting a point on the edge that the exact
      // test would accept.
      b.push_back({mn.x - 0.5f, mn.y - 0.5f, mx.x + 0.5f, mx.y + 0.5f});
    }
  }
}

void GraphicRaycaster::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) const {
  out.clear();
  // Walks and items are both read backwards, as what is drawn last lies on top; the results
  // therefore need no sorting.
  for (size_t wi = walks_.size(); wi-- > 0;) {
    const CanvasWalk* w = &walks_[wi];
    const std::vector<Vec4>* bounds = bounds_.size() > wi && !bounds_[wi].empty() ? &bounds_[wi] : nullptr;
    if (!w->canvas->Alive() || !w->canvas->IsActiveAndEnabled()) continue;
    Camera* camera = w->canvas->EventCamera();
    if (w->canvas->EffectiveMode() != RenderMode::ScreenSpaceOverlay && !camera) continue;
    const int order = w->canvas->EffectiveSortingOrder();
    for (int i = static_cast<int>(w->items.size()) - 1; i >= 0; --i) {
      const WalkItem& item = w->items[i];
      if (item.kind == WalkItem::Kind::MaskPop) continue;
      Graphic* g = item.graphic;
      if (bounds) {
        const Vec4& b = (*bounds)[i];
        if (screen.x < b.x || screen.y < b.y || screen.x > b.z || screen.y > b.w) continue;
      }
      if (!g->RaycastTarget || !item.blocksRaycasts || !g->Alive() || !g->IsActiveAndEnabled()) continue;
      Vec2 local;
      if (!screen_math::ScreenPointToLocalPointInRectangle(g->GetRectTransform(), screen, camera, local)) continue;
      if (!g->HitsLocalPoint(local)) continue;
      // The clip rectangle is in canvas space, so the local point is carried there first.
      if (item.hitClipped && !item.hitClip.Contains(Vec2(item.toCanvas * Vec4(local, 0, 1)))) continue;
      RaycastResult r;
      r.gameObject = Ref<GameObject>(&g->GetGameObject());
      r.screenPosition = screen;
      r.worldPosition = g->GetTransform().TransformPoint({local, 0});
      r.sortingOrder = order;
      r.depth = i;
      r.camera = camera;
      out.push_back(r);
    }
  }
}

GameObject* GraphicRaycaster::Topmost(Vec2 screen) const {
  std::vector<RaycastResult> hits;
  RaycastAll(screen, hits);
  // Collects every hit, though only the first is used.
  return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

}  // namespace engine::ui
