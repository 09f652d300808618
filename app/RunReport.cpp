/*
 * Gathers the figures of a run and joins them into one JSON object. Event handlers, added on
 * construction and once a walker is found, raise the counters while frames run; AfterFrame polls
 * what has no event and keeps the peaks. Distances are measured from the centre of mass stored at
 * the moment of attachment. The setters store ready fragments, each with a leading comma, so they
 * must be called before Json, which takes its own last measurements and appends them. The
 * destructor takes the handlers off again.
 */
#include "app/RunReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/MenuReport.h"
#include "app/SettingsReport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "game/core/Clock.h"
#include "game/puppet/Character.h"
#include "game/core/Layers.h"
#include "game/puppet/Balance.h"
#include "game/puppet/CharacterHealth.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/TaskManager.h"

namespace strideon::app {

using Varnholt::Strideon::Gameplay::GameAgentLocomotion;
using Varnholt::Strideon::Gameplay::MenuAgentLocomotion;
using Varnholt::Strideon::Physics::PuppetBodyParts;
using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Systems::Clock;

namespace {
// Height is left out, so a puppet that only drops or jumps covers no distance.
float Horizontal(engine::Vec3 d) { return std::sqrt(d.x * d.x + d.z * d.z); }
// JSON has no NaN or infinity: such a figure is written as null.
std::string Number(float v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}
}  // namespace

RunReport::RunReport() {
  // Steps count from construction on, even while no puppet has been found. The key pairs this
  // object with a member's address, which gives each handler its own identity for removal.
  Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, &steps_), [this](float) {
    ++steps_;
    CheckFinite();
  });
  Attach();
}

RunReport::~RunReport() {
  // The handlers capture a raw `this`, so they must be gone before the object is; each is removed
  // under the tag it was added with.
  Clock::OnPostPhysics.Remove(engine::HandlerKey::Tagged(this, &steps_));
  TaskManager::OnTerminate.Remove(engine::HandlerKey::Tagged(this, &terminations_));
  TaskManager::OnPass.Remove(engine::HandlerKey::Tagged(this, &passes_));
  if (GameAgentLocomotion* loco = loco_.Get()) loco->OnFell.Remove(engine::HandlerKey::Tagged(this, &failed_));
  // Cut handlers are added only beside a GameAgentLocomotion, so parts taken from the menu walker
  // or the bench have none to remove.
  if (PuppetBodyParts* parts = loco_ ? Parts() : nullptr)
    for (auto& ref : parts->BodyParts)
      if (auto* part = ref.Get()) part->OnCut.Remove(engine::HandlerKey::Tagged(this, &cuts_));
  if (MenuAgentLocomotion* menu = menu_.Get()) menu->OnFell.Remove(engine::HandlerKey::Tagged(this, &failed_));
}

// The scene's objects are switched on by its set-up over the first frames, so the puppet
// and the task manager are looked for until they are there.
void RunReport::Attach() {
  // AfterFrame calls this every frame; without the guard the handlers would be added again and the
  // start position would move along with the puppet.
  if (attached_) return;
  engine::Transform* orientation = nullptr;
  auto found = engine::FindObjectsOfType<GameAgentLocomotion>(true);
  // The order sets the priority: the menu walker is considered only without a GameAgentLocomotion,
  // and the bench only without either. Just one of the three refs is ever set.
  if (!found.empty()) {
    loco_ = found.front();
    loco_->OnFell.Add(engine::HandlerKey::Tagged(this, &failed_), [this](GameAgentLocomotion&) {
      failed_ = true;
      ++falls_;
    });
    if (auto* c = loco_->Character.Get()) parts_ = c->BodyParts;
    orientation = loco_->Orientation.Get();
    if (PuppetBodyParts* parts = Parts())
      for (auto& ref : parts->BodyParts)
        if (auto* part = ref.Get())
          part->OnCut.Add(engine::HandlerKey::Tagged(this, &cuts_), [this](float, auto&) { ++cuts_; });
  } else if (auto menus = engine::FindObjectsOfType<MenuAgentLocomotion>(true); !menus.empty()) {
    menu_ = menus.front();
    menu_->OnFell.Add(engine::HandlerKey::Tagged(this, &failed_), [this](MenuAgentLocomotion&) {
      failed_ = true;
      ++falls_;
    });
    if (auto* c = menu_->Character.Get()) parts_ = c->BodyParts;
    orientation = menu_->Orientation.Get();
  } else if (auto benches = engine::FindObjectsOfType<Varnholt::Testing::Balance>(true); !benches.empty()) {
    bench_ = benches.front();
    parts_ = bench_->BodyParts;
    orientation = bench_->Orientation.Get();
  } else {
    // Leaves attached_ false, so the next frame searches again.
    return;
  }
  if (TaskManager::Instance()) {
    TaskManager::OnTerminate.Add(engine::HandlerKey::Tagged(this, &terminations_), [this] { ++terminations_; });
    TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, &passes_), [this](auto*, float) { ++passes_; });
  }
  // Without a part that has mass there is no start, and the distances stay 0 for the whole run.
  if (CentreOfMass(start_)) haveStart_ = true;
  if (engine::Transform* o = orientation) {
    // The orientation's local -Y axis serves as forward. It is flattened and rescaled, so (0.3,
    // -0.8, 0.4) becomes (0.6, 0, 0.8). An axis that points almost straight up or down has no
    // usable heading, and facing_ then keeps its default of +Z.
    engine::Vec3 f = o->TransformDirection({0, -1, 0});
    f.y = 0;
    if (glm::length(f) > 1e-4f) facing_ = glm::normalize(f);
  }
  attached_ = true;
}

PuppetBodyParts* RunReport::Parts() const { return parts_.Get(); }

// Every attached part's position and velocity, after every step.
void RunReport::CheckFinite() {
  PuppetBodyParts* parts = Parts();
  // The result latches: after one bad value finite_ stays false and later steps skip the walk.
  if (!parts || !finite_) return;
  for (auto& ref : parts->BodyParts) {
    auto* part = ref.Get();
    engine::Rigidbody* rb = part ? part->Body.Get() : nullptr;
    if (!rb) continue;
    engine::Vec3 p = rb->Position(), v = rb->Velocity();
    for (float x : {p.x, p.y, p.z, v.x, v.y, v.z})
      if (!std::isfinite(x)) finite_ = false;
  }
}

// Averages the parts' centres weighted by mass: masses 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3.
// On false, `out` is left untouched.
bool RunReport::CentreOfMass(engine::Vec3& out) const {
  PuppetBodyParts* parts = Parts();
  if (!parts) return false;
  engine::Vec3 sum(0.0f);
  float mass = 0;
  for (auto& ref : parts->BodyParts) {
    auto* part = ref.Get();
    // Severed parts are skipped, so a limb left behind does not drag the centre towards it; the
    // centre does shift at the moment of the cut.
    engine::Rigidbody* rb = part && !part->Severed ? part->Body.Get() : nullptr;
    if (!rb) continue;
    sum += rb->WorldCenterOfMass() * rb->Mass();
    mass += rb->Mass();
  }
  // Also covers a puppet with no usable body, where the division would be by zero.
  if (mass <= 0) return false;
  out = sum / mass;
  return true;
}

void RunReport::AfterFrame(double) {
  // Comes first, so that the frame that finds the puppet is already measured.
  Attach();
  sandbox_.AfterFrame();
  int blood = 0;
  // Adds up all systems on the layer before comparing, because the peak is that of a frame's
  // total, not of a single system.
  for (engine::ParticleSystem* ps : engine::ParticleSystem::AllSystems())
    if (ps->GetGameObject().Layer() == Varnholt::Strideon::Layers::Fluid) blood += ps->ParticleCount();
  maxBlood_ = std::max(maxBlood_, blood);
  // The bench has no fall event: it goes limp once.
  if (auto* bench = bench_.Get()) {
    // Counts only the change to failed: false, true, true, false, true over five frames makes two
    // falls.
    if (bench->Failed && !benchFailed_) {
      ++falls_;
      failed_ = true;
    }
    benchFailed_ = bench->Failed;
  }
  engine::Vec3 c;
  // A position that is not finite is passed over, since an infinite distance would stay the
  // maximum for good. Finite makes its own check of the position at exit.
  if (haveStart_ && CentreOfMass(c) && std::isfinite(c.x) && std::isfinite(c.z))
    maxDistance_ = std::max(maxDistance_, Horizontal(c - start_));
}

// Judges the distances and the time only. A false finite_ does not fail this check; it is reported
// as a field of its own.
bool RunReport::Finite(double seconds) const {
  engine::Vec3 c;
  if (haveStart_ && CentreOfMass(c) && !(std::isfinite(c.x) && std::isfinite(c.z))) return false;
  return std::isfinite(maxDistance_) && std::isfinite(seconds);
}

std::string RunReport::Json(long frames, double seconds) const {
  float distance = 0, forward = 0;
  engine::Vec3 c;
  if (haveStart_ && CentreOfMass(c)) {
    engine::Vec3 d = c - start_;
    distance = Horizontal(d);
    // Projects the displacement on the facing, so it is negative after walking backwards. With
    // facing (0.6, 0, 0.8), a displacement of (1, 0, 2) gives 0.6 + 1.6 = 2.2.
    forward = d.x * facing_.x + d.z * facing_.z;
  }
  // Frames after the last counted one (the slot's closing save) can still move the puppet.
  const float maxDistance = std::max(maxDistance_, distance);
  // Fragments that were never set are empty and add nothing. A filled slotFields_ also tells
  // MenuReportFields to leave out its own "slot", which would repeat the key.
  return "{\"distance\": " + Number(distance) + ", \"maxDistance\": " + Number(maxDistance) +
         ", \"forward\": " + Number(forward) + ", \"failed\": " + (failed_ ? "true" : "false") +
         ", \"terminations\": " + std::to_string(terminations_) + ", \"passed\": " + (passes_ > 0 ? "true" : "false") +
         ", \"passes\": " + std::to_string(passes_) +
         ", \"falls\": " + std::to_string(falls_) + ", \"finite\": " + (finite_ ? "true" : "false") +
         HealthText() + ", \"cuts\": " + std::to_string(cuts_) +
         ", \"maxBloodParticles\": " + std::to_string(maxBlood_) + ", \"steps\": " + std::to_string(steps_) + ", \"frames\": " + std::to_string(frames) +
         ", \"seconds\": " + Number(static_cast<float>(seconds)) + taskFields_ + timeAttackFields_ + desktopFields_ + slotFields_ +
         SettingsReportFields() + MenuReportFields(!slotFields_.empty()) + sandbox_.Fields() + "}";
}

std::string RunReport::HealthText() const {
  GameAgentLocomotion* loco = loco_.Get();
  auto* c = loco ? loco->Character.Get() : nullptr;
  auto* health = c ? c->Health.Get() : nullptr;
  // A scene without a puppet's health has no field for it.
  return health ? ", \"health\": " + Number(health->Health()) : std::string();
}

void RunReport::SetTask(const std::string& code, float taskTime) {
  taskFields_ = ", \"taskCode\": " + nlohmann::json(code).dump() + ", \"taskTime\": " + Number(taskTime);
}

void RunReport::SetTimeAttack(float bestTime, int levelsCompleted,
                              const std::vector<std::pair<std::string, int64_t>>& scores) {
  // Made an object explicitly, so that a run without scores prints {} and not null. The boards
  // keep the order of the list; for a repeated board the last score counts.
  nlohmann::ordered_json boards = nlohmann::ordered_json::object();
  for (const auto& [board, score] : scores) boards[board] = score;
  timeAttackFields_ = ", \"bestTime\": " + Number(bestTime) + ", \"levelsCompleted\": " +
                      std::to_string(levelsCompleted) + ", \"scores\": " + boards.dump();
}

void RunReport::SetSlot(const std::string& key, bool loaded, float playTime, const std::string& status) {
  slotFields_ = ", \"slot\": " + nlohmann::json(key).dump() + ", \"slotLoaded\": " + (loaded ? "true" : "false") +
                ", \"playTime\": " + Number(playTime) + ", \"saveStatus\": " + nlohmann::json(status).dump();
}

}  // namespace strideon::app
