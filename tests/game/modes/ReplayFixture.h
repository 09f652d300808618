#pragma once
// A task list of three bare tasks with task 1 loaded in slot "TESTSLOT", a replay manager,
// a recorded puppet of plain bodies and ghost puppets of kinematic bodies on the ghost
// layer, all in a physics world stepped as the clock steps it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Layers.h"
#include "game/modes/ReplayManager.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace modes_test {

using tasks_test::Character;
using tasks_test::PuppetBodyParts;
using tasks_test::SaveSystem;
using tasks_test::TaskManager;
using Varnholt::Strideon::Gameplay::GameAgentLocomotion;
using Varnholt::Strideon::Gameplay::Managers::ActorState;
using Varnholt::Strideon::Gameplay::Managers::Replay;
using Varnholt::Strideon::Gameplay::Managers::ReplayFrame;
using Varnholt::Strideon::Gameplay::Managers::ReplayLimb;
using Varnholt::Strideon::Gameplay::Managers::ReplayManager;
using Varnholt::Strideon::Physics::BodyPart;

class ReplayFixture : public tasks_test::TaskFlowFixture {
 protected:
  void SetUp() override {
    TaskFlowFixture::SetUp();
    ReplayManager::ResetForTests();
    engine::PhysicsWorld::Get();
    MakeList(3);
    manager->LoadTask(1);
    replays = engine::GameObject::Create("Replays")->AddComponent<ReplayManager>();
  }
  void TearDown() override {
    ReplayManager::ResetForTests();
    TaskFlowFixture::TearDown();
  }

  // A puppet of `parts` bodies without gravity, in a row along x.
  Character* Puppet(const std::string& name, int parts, bool ghost) {
    auto* root = engine::GameObject::Create(name);
    Character* c = root->AddComponent<Character>();
    auto* set = root->AddComponent<PuppetBodyParts>();
    set->SetEnabled(false);
    for (int i = 0; i < parts; ++i) {
      auto* go = engine::GameObject::Create(name + "Part" + std::to_string(i));
      go->SetActive(false);
      go->GetTransform().SetParent(&root->GetTransform(), false);
      go->GetTransform().SetPosition({static_cast<float>(i), 1.0f, 0.0f});
      auto* body = go->AddComponent<engine::Rigidbody>();
      body->SetUseGravity(false);
      if (ghost) {
        body->SetIsKinematic(true);
        go->SetLayer(Varnholt::Strideon::Layers::Ghost);
      }
      go->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
      auto* part = go->AddComponent<BodyPart>();
      part->Body = body;
      part->Name = "P" + std::to_string(i);
      set->BodyParts.push_back(part);
      go->SetActive(true);
    }
    set->SetEnabled(true);
    c->BodyParts = set;
    return c;
  }

  // The player's puppet, recorded as actor 0, with a locomotion whose Finished the tests set.
  Character* RecordedPuppet(int parts = 3) {
    Character* c = Puppet("Agent", parts, false);
    auto* hold = engine::GameObject::Create("Locomotion");
    hold->SetActive(false);
    locomotion = hold->AddComponent<GameAgentLocomotion>();
    c->Locomotion = locomotion;
    manager->Agent = c;
    replays->Characters.push_back(c);
    return c;
  }

  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Varnholt::Strideon::Systems::Clock::SimulatePhysics(0.02f);
  }

  // One run: activation, `steps` physics steps with the reward set, then the reset.
  void Run(int steps, float reward) {
    manager->Activate();
    Steps(steps);
    manager->Reward = reward;
    replays->StopRecording();
  }

  std::string ReplayFile(const std::string& code = "T01") const { return DataDir() + "/TESTSLOT_replay_" + code; }
  bool Written(const std::string& code = "T01") const { return std::filesystem::exists(ReplayFile(code)); }

  // A replay of `code` with `frames` frames of one actor with `limbs` limbs.
  static std::shared_ptr<Replay> Ghost(const std::string& code, float score, const std::string& owner,
                                       int frames = 1, int limbs = 3) {
    auto r = std::make_shared<Replay>();
    r->Task = code;
    r->Score = score;
    r->Owner = owner;
    for (int f = 0; f < frames; ++f) {
      ActorState s;
      s.ActorId = 0;
      for (int j = 0; j < limbs; ++j) s.Limbs.push_back({{static_cast<float>(f), 0, 0}, {0, 0, 0}});
      r->Frames.push_back({{s}});
    }
    return r;
  }

  // What a request for `code`'s ghost answered once the loader has finished: how many
  // answers came and the last one.
  struct GhostAnswer {
    int calls = 0;
    ReplayManager::ReplayPtr replay;
  };
  GhostAnswer LoadGhost(const std::string& code) {
    auto answer = std::make_shared<GhostAnswer>();
    replays->LoadTaskReplay(code, [answer](ReplayManager::ReplayPtr r) {
      ++answer->calls;
      answer->replay = r;
    });
    Settle();
    return *answer;
  }

  ReplayManager* replays = nullptr;
  GameAgentLocomotion* locomotion = nullptr;
};

}  // namespace modes_test
