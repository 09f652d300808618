// How far the ghost strays from the run it replays: a scripted pass of a task is run
// headless with every step's true body-part poses logged and recorded at a SkipFrames; a
// later attempt of the same task plays that recording as a ghost of kinematic bodies, and
// every step's ghost poses are compared with the logged ones: as played, and one recorded
// frame (SkipFrames + 1 steps) later, without the lead the ghost plays with (a recording's
// first frame is its SkipFrames-th step, and playback advances before it poses).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/Assets.h"
#include "game/core/Clock.h"
#include "game/core/Layers.h"
#include "game/modes/ReplayManager.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "tests/app/SlotRunFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Gameplay::Managers::Replay;
using Varnholt::Strideon::Gameplay::Managers::ReplayManager;
using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Physics::BodyPart;
using Varnholt::Strideon::Physics::PuppetBodyParts;
using Varnholt::Strideon::Systems::Clock;

struct Pose {
  engine::Vec3 position;
  engine::Quat rotation;
};
// Every step's poses of one puppet's parts, from the first step after the activation.
using Path = std::vector<std::vector<Pose>>;

std::vector<Pose> PosesOf(Character* c) {
  std::vector<Pose> poses;
  PuppetBodyParts* parts = c ? c->BodyParts.Get() : nullptr;
  if (!parts) return poses;
  for (const auto& ref : parts->BodyParts) {
    engine::Rigidbody* body = ref.Get() ? ref->Body.Get() : nullptr;
    if (body) poses.push_back({body->Position(), body->Rotation()});
  }
  return poses;
}

// A ghost of `parts` kinematic boxes on the ghost layer.
Character* GhostPuppet(std::size_t parts) {
  auto* root = engine::GameObject::Create("DriftGhost");
  Character* c = root->AddComponent<Character>();
  auto* set = root->AddComponent<PuppetBodyParts>();
  set->SetEnabled(false);
  for (std::size_t i = 0; i < parts; ++i) {
    auto* go = engine::GameObject::Create("DriftGhostPart" + std::to_string(i));
    go->SetActive(false);
    go->GetTransform().SetParent(&root->GetTransform(), false);
    go->SetLayer(Varnholt::Strideon::Layers::Ghost);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    go->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
    auto* part = go->AddComponent<BodyPart>();
    part->Body = body;
    set->BodyParts.push_back(part);
    go->SetActive(true);
  }
  set->SetEnabled(true);
  c->BodyParts = set;
  return c;
}

struct Drift {
  double maxMetres = 0, meanMetres = 0, maxDegrees = 0;
};

// The ghost's path against the true one, the ghost's step `s - lag` with the true step s.
Drift Compare(const Path& ghost, const Path& truth, std::size_t lag) {
  Drift d;
  double sum = 0;
  long n = 0;
  const std::size_t steps = std::min(ghost.size() + lag, truth.size());
  for (std::size_t s = lag; s < steps; ++s) {
    const auto& g = ghost[s - lag];
    const auto& t = truth[s];
    for (std::size_t j = 0; j < std::min(g.size(), t.size()); ++j) {
      const engine::Vec3 e = g[j].position - t[j].position;
      const double metres = std::sqrt(static_cast<double>(e.x * e.x + e.y * e.y + e.z * e.z));
      const engine::Quat& a = g[j].rotation;
      const engine::Quat& b = t[j].rotation;
      const double dot = std::min(1.0, std::fabs(static_cast<double>(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w)));
      d.maxMetres = std::max(d.maxMetres, metres);
      d.maxDegrees = std::max(d.maxDegrees, 2.0 * std::acos(dot) * 180.0 / M_PI);
      sum += metres;
      ++n;
    }
  }
  d.meanMetres = n ? sum / static_cast<double>(n) : 0.0;
  return d;
}

class GhostDrift : public SlotRunFixture {
 protected:
  // One headless pass of the task by its script; with `ghost`, the ghost plays it. Logs the
  // puppet's poses (or, with a ghost, the ghost's) every step while the run records.
  Path Attempt(int skipFrames, std::shared_ptr<const Replay> ghost, std::shared_ptr<const Replay>* recorded) {
    auto path = std::make_shared<Path>();
    auto replays = std::make_shared<ReplayManager*>(nullptr);
    auto watched = std::make_shared<Character*>(nullptr);
    engine::SceneManager::AddSceneLoadedListener([=](engine::Scene*) {
      TaskManager* tm = TaskManager::Instance();
      if (!tm || *replays) return;
      Character* agent = tm->Agent.Get();
      // Woken with the task loaded: the scene's start activates the manager before any task.
      auto* go = engine::GameObject::Create("DriftReplays");
      go->SetActive(false);
      auto* r = go->AddComponent<ReplayManager>();
      r->SkipFrames = skipFrames;
      r->Characters.push_back(agent);
      *watched = agent;
      if (ghost) {
        Character* g = GhostPuppet(PosesOf(agent).size());
        r->ReplayActors.push_back(g);
        *watched = g;
      }
      *replays = r;
      TaskManager::OnTaskLoaded.Add(engine::HandlerKey::Tagged(r, r), [r, go, ghost](auto* task) {
        if (!task || go->ActiveSelf()) return;
        if (ghost) r->SetPlaybackReplay(ghost);
        go->SetActive(true);
      });
    });
    Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, path.get()), [=](float) {
      ReplayManager* r = *replays;
      if (r && r->Record) path->push_back(PosesOf(*watched));
    });
    // A copy of the recording as it stood at the pass (the run ends there; the save takes its frames).
    TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, replays.get()), [=](auto*, float) {
      if (*replays && (*replays)->RecordingReplay && recorded)
        *recorded = std::make_shared<Replay>(*(*replays)->RecordingReplay);
    });
    Options o;
    o.task = "T01_FirstSteps";
    o.input = engine::Assets::Path("input/tasks/T01_FirstSteps.txt");
    int rc = -1;
    nlohmann::json report = RunFresh(o, rc);
    Clock::OnPostPhysics.Remove(engine::HandlerKey::Tagged(this, path.get()));
    if (*replays) TaskManager::OnTaskLoaded.Remove(engine::HandlerKey::Tagged(*replays, *replays));
    TaskManager::OnPass.Remove(engine::HandlerKey::Tagged(this, replays.get()));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(report["passed"], true) << report.dump();
    return *path;
  }
};

// Drift in metres of the body parts, per SkipFrames: what is asserted of each, as played.
TEST_F(GhostDrift, TheGhostStaysNearThePathItRecorded) {
  struct Bound {
    int skip;
    double max, mean;
  };
  for (const Bound b : {Bound{0, 0.15, 0.05}, Bound{1, 0.3, 0.08}, Bound{2, 0.4, 0.12}, Bound{3, 0.45, 0.15},
                        Bound{4, 0.55, 0.18}}) {
    SCOPED_TRACE("SkipFrames " + std::to_string(b.skip));
    std::shared_ptr<const Replay> recorded;
    const Path truth = Attempt(b.skip, nullptr, &recorded);
    ASSERT_TRUE(recorded);
    ASSERT_GT(truth.size(), 100u);
    const Path ghost = Attempt(b.skip, recorded, nullptr);
    ASSERT_GT(ghost.size(), 100u);
    const Drift played = Compare(ghost, truth, 0);
    const Drift unled = Compare(ghost, truth, static_cast<std::size_t>(b.skip) + 1);
    std::fprintf(stderr,
                 "drift at SkipFrames %d over %zu steps: as played max %.4f m mean %.4f m (rotation max %.1f deg); "
                 "without the lead max %.4f m mean %.4f m (%.1f deg)\n",
                 b.skip, truth.size(), played.maxMetres, played.meanMetres, played.maxDegrees, unled.maxMetres,
                 unled.meanMetres, unled.maxDegrees);
    EXPECT_LE(played.maxMetres, b.max);
    EXPECT_LE(played.meanMetres, b.mean);
    // Without the lead only the blend between frames and the held first interval are left.
    EXPECT_LT(unled.meanMetres, played.meanMetres);
  }
}

}  // namespace
}  // namespace strideon::app
