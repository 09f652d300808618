#include "game/core/GizmoManager.h"

#include <algorithm>

#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Utils::GizmoManager, "GizmoManager");

namespace Varnholt::Utils {

bool GizmoManager::Show = true;

namespace {
std::vector<GizmoManager::GizmoLine>& LineQueue() {
  static std::vector<GizmoManager::GizmoLine> lines;
  return lines;
}
// Enabled managers; a destroyed one drops out by itself.
std::vector<engine::Ref<GizmoManager>>& Managers() {
  static std::vector<engine::Ref<GizmoManager>> managers;
  return managers;
}
}  // namespace

int GizmoManager::LiveCount() {
  auto& m = Managers();
  m.erase(std::remove_if(m.begin(), m.end(), [](const engine::Ref<GizmoManager>& r) { return !r; }), m.end());
  return static_cast<int>(m.size());
}

void GizmoManager::DropStale() {
  auto& lines = LineQueue();
  int64_t now = engine::Time::FrameCount();
  // Lines are queued in frame order, so the first is the oldest.
  if (lines.empty() || lines.front().frame >= now) return;
  // Without a manager nothing will draw them: keep only this frame's lines.
  // With one, a line waits at most for the next render.
  int64_t oldest = LiveCount() > 0 ? now - 1 : now;
  auto keep = std::find_if(lines.begin(), lines.end(), [oldest](const GizmoLine& l) { return l.frame >= oldest; });
  lines.erase(lines.begin(), keep);
}

const std::vector<GizmoManager::GizmoLine>& GizmoManager::Lines() {
  DropStale();
  return LineQueue();
}

void GizmoManager::Queue(const GizmoLine& line) {
  DropStale();
  GizmoLine l = line;
  l.frame = engine::Time::FrameCount();
  LineQueue().push_back(l);
}

void GizmoManager::ClearLines() { LineQueue().clear(); }

void GizmoManager::OnEnable() { Managers().emplace_back(this); }
void GizmoManager::OnDisable() {
  auto& m = Managers();
  for (auto it = m.rbegin(); it != m.rend(); ++it)
    if (it->Get() == this) {
      m.erase(std::next(it).base());
      return;
    }
}

void GizmoManager::DrawQueued(const LineSink& sink) {
  DropStale();
  // Take the queue first: a sink that queues lines adds them for the next render.
  std::vector<GizmoLine> lines;
  lines.swap(LineQueue());
  if (sink)
    for (const auto& l : lines) sink(l.Matrix, l.Start, l.End, l.Color);
}

}  // namespace Varnholt::Utils
