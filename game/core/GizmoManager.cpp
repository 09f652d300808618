#include "game/core/GizmoManager.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/LineBatch.h"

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

void GizmoManager::OnEnable() {
  Managers().emplace_back(this);
  engine::Camera::OnPreRender().Add(this, &GizmoManager::OnCameraPreRender);
}
void GizmoManager::OnDisable() {
  engine::Camera::OnPreRender().Remove(this, &GizmoManager::OnCameraPreRender);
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

const std::shared_ptr<engine::Material>& GizmoManager::LineMaterial() {
  if (!mat) {
    mat = engine::Material::Create("Hidden/Internal-Colored");
    mat->name = "GizmoLines";
    mat->SetInt("_SrcBlend", static_cast<int>(engine::BlendFactor::OneMinusDstColor));
    mat->SetInt("_DstBlend", static_cast<int>(engine::BlendFactor::Zero));
    mat->SetInt("_Cull", static_cast<int>(engine::CullMode::Off));
    mat->SetInt("_ZWrite", 0);
    mat->SetInt("_ZTest", static_cast<int>(engine::CompareFunction::Always));
  }
  return mat;
}

void GizmoManager::OnCameraPreRender(engine::Camera& camera) {
  if (&camera.GetGameObject() != &GetGameObject()) return;
  // One batch per run of lines that share a matrix, in queue order.
  std::vector<std::pair<engine::Mat4, engine::LineBatch>> batches;
  DrawQueued([&](const engine::Mat4& m, const engine::Vec3& a, const engine::Vec3& b, const engine::Vec4& c) {
    if (batches.empty() || batches.back().first != m) batches.push_back({m, {}});
    batches.back().second.Add(a, b, c);
  });
  for (auto& [m, batch] : batches) camera.DrawLines(batch, LineMaterial(), m);
}

}  // namespace Varnholt::Utils
