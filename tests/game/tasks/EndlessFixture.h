#pragma once
// A task manager whose endless entry is a generator template laying courses from a small
// pool of pieces built here (registered by name), and a text form of a generated course
// for comparing courses and keeping golden ones.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/generator/PieceTemplates.h"
#include "game/tasks/generator/TaskGenerator.h"
#include "game/tasks/generator/TaskPiece.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {

using Varnholt::Strideon::Resources::Tasks::PieceTemplates;
using Varnholt::Strideon::Resources::Tasks::SingleAxisMovementTask;
using Varnholt::Strideon::Resources::Tasks::TaskGenerator;
using Varnholt::Strideon::Resources::Tasks::TaskPiece;

class EndlessFixture : public TaskFlowFixture {
 protected:
  void SetUp() override {
    TaskFlowFixture::SetUp();
    PieceTemplates::Clear();
    pieceHolder = engine::GameObject::Create("HeldPieces");
    pieceHolder->SetActive(false);
  }
  void TearDown() override {
    PieceTemplates::Clear();
    TimeAttackManager::ResetForTests();
    TaskFlowFixture::TearDown();
  }

  // A held piece `name` whose exit lies at `exit` in its own frame (yawed by `exitYaw`).
  TaskPiece* Piece(const std::string& name, float difficulty, float minLevel, engine::Vec3 exit,
                   float exitYaw = 0.0f) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform().SetParent(&pieceHolder->GetTransform(), false);
    auto* exitObject = engine::GameObject::Create("Exit");
    exitObject->GetTransform().SetParent(&go->GetTransform(), false);
    exitObject->GetTransform().SetLocalPosition(exit);
    exitObject->GetTransform().SetLocalEulerAngles({0, exitYaw, 0});
    auto* p = go->AddComponent<TaskPiece>();
    p->Difficulty = difficulty;
    p->MinLevel = minLevel;
    p->ExitPoint = &exitObject->GetTransform();
    PieceTemplates::Register(name, p);
    return p;
  }
  // The three-piece test pool with its start (exit at z 4) and finish.
  void TestPool() {
    Piece("start", 0, 0, {0, 0, 4});
    Piece("finish", 0, 0, {0, 0, 3});
    Piece("flat", 0.3f, 0, {0, 0, 5});
    Piece("down", 0.6f, 1, {0, -1, 6});
    Piece("turn", 0.9f, 2, {2, 0, 6}, 30);
  }
  // The endless entry: a template with its task and generator over `pool`.
  TaskGenerator* EndlessTemplate(const std::vector<std::string>& pool) {
    auto* root = engine::GameObject::Create("EndlessTask");
    root->GetTransform().SetParent(&holder->GetTransform(), false);
    auto* task = root->AddComponent<SingleAxisMovementTask>();
    task->TaskCode = "Eval_0000";
    task->Axis = Varnholt::Strideon::Resources::Tasks::Axis::Z;
    auto* parent = engine::GameObject::Create("Course");
    parent->GetTransform().SetParent(&root->GetTransform(), false);
    auto* floor = engine::GameObject::Create("WorldFloor");
    floor->GetTransform().SetParent(&root->GetTransform(), false);
    floor->GetTransform().SetLocalScale({200, 1, 200});
    auto* g = root->AddComponent<TaskGenerator>();
    g->Pieces = pool;
    g->StartingPiece = "start";
    g->FinishPiece = "finish";
    g->Parent = &parent->GetTransform();
    g->WorldFloor = &floor->GetTransform();
    g->Task = task;
    manager->EndlessTask.Task = task;
    return g;
  }
  // Endless mode on with `levels` open (beside a short task list).
  void Endless(int levels = 100000) {
    if (manager->TasksData.empty()) MakeList(2);
    timeAttack.levels = levels;
    TimeAttackManager::Install(&timeAttack);
    TimeAttackManager::TimeAttackModeActive = true;
    TimeAttackManager::EndlessMode = true;
  }
  // The generator of the loaded level.
  TaskGenerator* Loaded() const {
    Task* t = manager->LoadedTask.Get();
    return t ? t->GetGameObject().GetComponent<TaskGenerator>() : nullptr;
  }
  // The course of `g`: every piece's name and world pose, the floor, the target.
  static std::string Describe(const TaskGenerator& g) {
    std::string out;
    char line[160];
    for (engine::Transform* c : g.Parent->Children()) {
      const engine::Vec3 p = c->Position(), e = c->EulerAngles();
      std::snprintf(line, sizeof line, "%s (%.4f, %.4f, %.4f) yaw %.3f\n", c->GetGameObject().Name().c_str(), p.x,
                    p.y, p.z, e.y);
      out += line;
    }
    const engine::Vec3 f = g.WorldFloor->LocalPosition();
    std::snprintf(line, sizeof line, "floor (%.4f, %.4f, %.4f) target %.4f\n", f.x, f.y, f.z,
                  g.Task->TargetCoordinate);
    out += line;
    return out;
  }
  std::vector<std::string> Names(const TaskGenerator& g) const {
    std::vector<std::string> n;
    for (engine::Transform* c : g.Parent->Children()) n.push_back(c->GetGameObject().Name());
    return n;
  }

  engine::GameObject* pieceHolder = nullptr;
  FakeTimeAttack timeAttack;
};

}  // namespace tasks_test
