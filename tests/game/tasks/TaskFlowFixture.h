#pragma once
// A task manager with a list of held task templates (each a bare Task on an object of an
// inactive holder), a fresh save slot, and the clock put back. No puppet unless asked.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Clock.h"
#include "game/modes/TimeAttackManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/SaveFixture.h"

namespace tasks_test {

using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Gameplay::Managers::TaskMetadata;
using Varnholt::Strideon::Gameplay::Managers::TimeAttackManager;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Strideon::Physics::PuppetBodyParts;
using Varnholt::Strideon::Resources::Tasks::Task;
using Varnholt::Strideon::Systems::Clock;

class TaskFlowFixture : public engine::test::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Clock::ResetForTests();
    SaveSystem::NewSave("TESTSLOT");
    holder = engine::GameObject::Create("Held");
    holder->SetActive(false);
    parent = engine::GameObject::Create("TasksParent");
    managerObject = engine::GameObject::Create("TaskManager");
    manager = managerObject->AddComponent<TaskManager>();
    manager->TasksParent = &parent->GetTransform();
  }
  void TearDown() override {
    Clock::ResetForTests();
    SaveFixture::TearDown();
  }

  // A held template with a bare task (or the kind T) of `code`.
  template <class T = Task>
  T* HeldTask(const std::string& code, const std::string& name = "") {
    auto* go = engine::GameObject::Create(code);
    go->GetTransform().SetParent(&holder->GetTransform(), false);
    T* t = go->AddComponent<T>();
    t->TaskCode = code;
    t->TaskFullName = name.empty() ? "Name of " + code : name;
    return t;
  }
  // `n` list entries T00..T<n-1>.
  void MakeList(int n) {
    for (int i = 0; i < n; ++i) {
      TaskMetadata e;
      e.Task = HeldTask(Code(i));
      manager->TasksData.push_back(e);
    }
  }
  static std::string Code(int i) { return (i < 10 ? "T0" : "T") + std::to_string(i); }
  void Complete(int i) { SaveSystem::SetFloat(Code(i) + "_bestTime", 10.0f); }
  // The code of the task object the last load made.
  std::string Loaded() const {
    Task* t = manager->LoadedTask.Get();
    return t ? t->TaskCode : std::string("(none)");
  }
  // A puppet stand-in whose centre of mass the tests set.
  PuppetBodyParts* AddAgent() {
    auto* go = engine::GameObject::Create("Agent");
    Character* c = go->AddComponent<Character>();
    auto* parts = engine::GameObject::Create("Parts")->AddComponent<PuppetBodyParts>();
    c->BodyParts = parts;
    manager->Agent = c;
    return parts;
  }

  engine::GameObject* holder = nullptr;
  engine::GameObject* parent = nullptr;
  engine::GameObject* managerObject = nullptr;
  TaskManager* manager = nullptr;
};

// A time-attack manager that records its calls; its Init may load a task itself.
class FakeTimeAttack : public TimeAttackManager {
 public:
  void Exit() override { calls.push_back("Exit"); }
  void Init() override {
    calls.push_back("Init");
    if (loadOnInit) TaskManager::Instance()->LoadTask(3);
  }
  int LevelsAvailableInEndlessMode() const override { return levels; }
  std::vector<std::string> calls;
  int levels = 7;
  bool loadOnInit = false;
};

}  // namespace tasks_test
