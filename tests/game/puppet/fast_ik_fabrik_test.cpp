#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/puppet/FastIKFabrik.h"
#include "game/puppet/IK.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Varnholt::Strideon::Physics::IK;
using Varnholt::Strideon::Snippets::FastIKFabrik;

namespace {

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Settings {
  int chainLength = 2;
  int iterations = 10;
  float delta = 0.001f;
  float snapBack = 1.0f;
  bool rotateEndBone = false;
};

}  // namespace

// Root -> A -> B -> C, two segments of length 1. The solver sits on C.
class FastIKFabrikTest : public test::EngineFixture {
 protected:
  Transform* root = nullptr;
  Transform* a = nullptr;
  Transform* b = nullptr;
  Transform* c = nullptr;
  Transform* goal = nullptr;
  FastIKFabrik* ik = nullptr;

  Transform* Make(const char* name, Transform* parent, Vec3 local) {
    auto* go = GameObject::Create(name);
    Transform* t = &go->GetTransform();
    if (parent) t->SetParent(parent, false);
    t->SetLocalPosition(local);
    return t;
  }

  // `knee` is B's offset from A; `end` is C's offset from B.
  void Build(Settings s = {}, Vec3 knee = {0, 1, 0}, bool withGoal = true, Vec3 end = {0, 1, 0}) {
    root = Make("Root", nullptr, {0, 0, 0});
    a = Make("A", root, {0, 0, 0});
    b = Make("B", a, knee);
    c = Make("C", b, end);
    if (withGoal) goal = Make("Goal", nullptr, c->Position());
    // Awake builds the chain, so the settings go in while the object is off.
    c->GetGameObject().SetActive(false);
    ik = c->GetGameObject().AddComponent<FastIKFabrik>();
    ik->ChainLength = s.chainLength;
    ik->Iterations = s.iterations;
    ik->Delta = s.delta;
    ik->SnapBackStrength = s.snapBack;
    ik->RotateEndBone = s.rotateEndBone;
    if (goal) ik->Target = goal;
    c->GetGameObject().SetActive(true);
  }
};

TEST_F(FastIKFabrikTest, ReachableGoalsAreMetWithinDeltaAndKeepTheBoneLengths) {
  struct Case {
    Vec3 rootPosition;
    Vec3 rootEuler;
    Vec3 goalLocal;  // in the root's frame
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0.5f, 1.2f, 0.3f}},
      {{0, 0, 0}, {0, 0, 0}, {1.2f, 0.4f, 0.0f}},
      {{0, 0, 0}, {0, 0, 0}, {0.0f, -1.5f, 0.2f}},
      {{3, -2, 5}, {30, 45, 10}, {-0.7f, 1.1f, 0.6f}},
      {{-1, 4, 2}, {170, 0, 80}, {0.3f, 0.6f, 0.4f}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "goal " << k.goalLocal.x << "," << k.goalLocal.y << "," << k.goalLocal.z);
    Engine::Get().Reset();
    Build();
    root->SetPositionAndRotation(k.rootPosition, math::FromEuler(k.rootEuler));
    Vec3 firstJoint = a->Position();
    goal->SetPosition(root->TransformPoint(k.goalLocal));
    ik->ResolveIK();
    EXPECT_LT(glm::distance(c->Position(), goal->Position()), ik->Delta);
    ExpectVec(a->Position(), firstJoint);
    EXPECT_NEAR(glm::distance(a->Position(), b->Position()), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b->Position(), c->Position()), 1.0f, 1e-4f);
  }
}

TEST_F(FastIKFabrikTest, OutOfReachGoalsStraightenTheChainTowardThem) {
  // Exactly the chain's length away also counts as out of reach.
  struct Case {
    Vec3 dir;
    float distance;
  } cases[] = {{glm::normalize(Vec3(1, -1, 2)), 2.5f}, {{1, 0, 0}, 2.0f}, {glm::normalize(Vec3(-3, 1, 0)), 7.0f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.distance);
    Engine::Get().Reset();
    Build();
    a->SetLocalRotation(math::FromEuler(0, 0, 30));  // start away from the line
    goal->SetPosition(k.dir * k.distance);
    ik->ResolveIK();
    ExpectVec(a->Position(), {0, 0, 0});
    ExpectVec(b->Position(), k.dir, 1e-4f);
    ExpectVec(c->Position(), k.dir * 2.0f, 1e-4f);
  }
}

TEST_F(FastIKFabrikTest, SnapBackPullsTowardTheRestShapeBeforeThePasses) {
  // With no passes, only the snap-back moves the joints: full strength restores the
  // rest directions from the first joint outward, zero strength leaves them alone,
  // half strength blends each joint from the already updated one before it.
  struct Case {
    float strength;
    Vec3 b;
    Vec3 c;
  } cases[] = {
      {1.0f, {0, 1, 0}, {0, 2, 0}},
      {0.0f, {1, 0, 0}, {2, 0, 0}},
      {0.5f, {0.5f, 0.5f, 0}, {1.25f, 0.75f, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.strength);
    Engine::Get().Reset();
    Settings s;
    s.iterations = 0;
    s.snapBack = k.strength;
    Build(s);
    a->SetLocalRotation(math::AngleAxis(-90, {0, 0, 1}));  // bends the rest chain onto +x
    ExpectVec(c->Position(), {2, 0, 0});
    goal->SetPosition({0.5f, 0.5f, 0.5f});
    ik->ResolveIK();
    ExpectVec(b->Position(), k.b);
    ExpectVec(c->Position(), k.c);
  }
}

TEST_F(FastIKFabrikTest, ZeroIterationsLeaveAReachableGoalUnmet) {
  Settings s;
  s.iterations = 0;
  Build(s, {0.6f, 0.8f, 0.0f});
  Vec3 restB = b->Position(), restC = c->Position();
  goal->SetPosition({1.0f, 0.5f, 0.0f});
  ik->ResolveIK();
  ExpectVec(b->Position(), restB);
  ExpectVec(c->Position(), restC);
  EXPECT_GT(glm::distance(c->Position(), goal->Position()), 0.5f);
}

TEST_F(FastIKFabrikTest, AGoalMetWithinDeltaEndsThePasses) {
  // A generous Delta stops after the first pass: the result is the one-pass result.
  auto solve = [&](int iterations, float delta) {
    Engine::Get().Reset();
    Settings s;
    s.iterations = iterations;
    s.delta = delta;
    Build(s, {0.6f, 0.8f, 0.0f});
    goal->SetPosition({0.2f, 0.5f, 0.1f});
    ik->ResolveIK();
    return std::pair{b->Position(), c->Position()};
  };
  Vec3 goalAt{0.2f, 0.5f, 0.1f};
  auto onePass = solve(1, 0.0f);
  auto early = solve(10, 5.0f);
  auto all = solve(10, 0.0f);
  ExpectVec(early.first, onePass.first, 1e-6f);
  ExpectVec(early.second, onePass.second, 1e-6f);
  EXPECT_GT(glm::distance(onePass.second, goalAt), 1e-3f);
  EXPECT_LT(glm::distance(all.second, goalAt), glm::distance(onePass.second, goalAt));
}

TEST_F(FastIKFabrikTest, ThePoleBendsTheMiddleJointTowardItsSide) {
  struct Case {
    Vec3 pole;
    float expectedSideOfB;  // sign of B's z
  } cases[] = {{{0, 1, 5}, 1.0f}, {{0, 1, -5}, -1.0f}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.pole.z);
    Engine::Get().Reset();
    Build({}, {0.6f, 0.8f, 0.0f});
    auto* pole = GameObject::Create("Pole");
    pole->GetTransform().SetPosition(k.pole);
    ik->Pole = &pole->GetTransform();
    goal->SetPosition({0, 1.5f, 0});
    ik->ResolveIK();
    EXPECT_GT(b->Position().z * k.expectedSideOfB, 0.3f);
    EXPECT_LT(glm::distance(c->Position(), goal->Position()), 1e-3f);
    EXPECT_NEAR(glm::distance(a->Position(), b->Position()), 1.0f, 1e-4f);
  }
}

TEST_F(FastIKFabrikTest, APoleOnTheChainsLineLeavesTheJointWhereThePassesPutIt) {
  Build({}, {0.6f, 0.8f, 0.0f});
  goal->SetPosition({0, 1.5f, 0});
  ik->ResolveIK();
  Vec3 withoutPole = b->Position();

  Engine::Get().Reset();
  Build({}, {0.6f, 0.8f, 0.0f});
  auto* pole = GameObject::Create("Pole");
  pole->GetTransform().SetPosition({0, 3, 0});
  ik->Pole = &pole->GetTransform();
  goal->SetPosition({0, 1.5f, 0});
  ik->ResolveIK();
  ExpectVec(b->Position(), withoutPole);
}

TEST_F(FastIKFabrikTest, TheEndBoneTurnsWithTheGoalOnlyWhenAsked) {
  for (bool rotate : {false, true}) {
    SCOPED_TRACE(rotate);
    Engine::Get().Reset();
    Settings s;
    s.rotateEndBone = rotate;
    Build(s, {0.6f, 0.8f, 0.0f});
    Quat endRest = c->Rotation();
    Quat goalRest = goal->Rotation();
    // The end bone follows the goal's turn since the chain was built, whatever the root did.
    root->SetRotation(math::FromEuler(0, 30, 0));
    goal->SetRotation(math::FromEuler(20, 40, 60));
    goal->SetPosition(root->TransformPoint({0.8f, 1.0f, 0.2f}));
    ik->ResolveIK();
    EXPECT_LT(glm::distance(c->Position(), goal->Position()), 1e-3f);
    if (rotate) {
      EXPECT_LT(math::Angle(c->Rotation(), goal->Rotation() * glm::inverse(goalRest) * endRest), 0.05f);
    } else {
      // Not written: it only turned with B, its parent.
      EXPECT_LT(math::Angle(c->LocalRotation(), math::kIdentity), 0.05f);
    }
  }
}

TEST_F(FastIKFabrikTest, MovingTheWholePuppetKeepsTheRestShape) {
  Settings s;
  s.iterations = 0;
  Build(s, {0.6f, 0.8f, 0.0f});
  Vec3 restB = root->InverseTransformPoint(b->Position());
  Vec3 restC = root->InverseTransformPoint(c->Position());
  root->SetPositionAndRotation({4, 1, -3}, math::FromEuler(10, 120, 45));
  a->SetLocalRotation(math::FromEuler(40, 0, 0));  // disturb the limb
  goal->SetPosition(root->TransformPoint({0.1f, 0.5f, 0.0f}));
  ik->ResolveIK();
  ExpectVec(root->InverseTransformPoint(b->Position()), restB);
  ExpectVec(root->InverseTransformPoint(c->Position()), restC);
}

TEST_F(FastIKFabrikTest, ChangingTheChainLengthRebuildsTheChain) {
  Build();
  ASSERT_EQ(ik->ChainBones().size(), 3u);
  EXPECT_EQ(ik->ChainRoot(), root);
  ik->ChainLength = 1;
  goal->SetPosition({0.6f, 1.8f, 0.0f});
  ik->ResolveIK();
  auto bones = ik->ChainBones();
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[0], b);
  EXPECT_EQ(ik->ChainRoot(), a);
  EXPECT_FLOAT_EQ(ik->ChainTotalLength(), 1.0f);
  ExpectVec(a->Position(), {0, 0, 0});  // A is no longer part of the chain
  EXPECT_LT(glm::distance(c->Position(), goal->Position()), 1e-3f);
}

TEST_F(FastIKFabrikTest, AChainLongerThanItsAncestryLeavesTheSolverInert) {
  LogCapture log;
  Settings s;
  s.chainLength = 4;  // C has three ancestors: B, A, Root
  Build(s);
  EXPECT_TRUE(log.Contains("The chain value is longer than the ancestor chain!"));
  EXPECT_FALSE(ik->ChainBuilt());
  Vec3 restC = c->Position();
  goal->SetPosition({1, 1, 0});
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(ik->ResolveIK());
  ExpectVec(c->Position(), restC);

  // Three ancestors make a chain of three segments whose root is none.
  ik->ChainLength = 3;
  ik->ResolveIK();
  EXPECT_TRUE(ik->ChainBuilt());
  EXPECT_EQ(ik->ChainRoot(), nullptr);
  EXPECT_LT(glm::distance(c->Position(), goal->Position()), 1e-3f);
}

TEST_F(FastIKFabrikTest, AMissingGoalIsCreatedAtTheEndBoneAndADestroyedOneIsANoOp) {
  Build({}, {0, 1, 0}, false);
  ASSERT_TRUE(ik->Target);
  EXPECT_EQ(ik->Target->GetGameObject().Name(), "C Target");
  ExpectVec(ik->Target->Position(), c->Position());

  DestroyImmediate(&ik->Target->GetGameObject());
  a->SetLocalRotation(math::FromEuler(0, 0, 50));
  Quat before = a->Rotation();
  ik->ResolveIK();
  EXPECT_LT(math::Angle(a->Rotation(), before), 1e-3f);
}

TEST_F(FastIKFabrikTest, DegenerateGoalsGiveNoNaN) {
  // A goal on the first joint, one on the end bone's rest spot, and a zero-length segment.
  struct Case {
    Vec3 knee;
    Vec3 goal;
  } cases[] = {{{0, 1, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 2, 0}}, {{0, 0, 0}, {0.3f, 0.5f, 0}}, {{0, 1, 0}, {0, 1, 0}}};
  for (const auto& k : cases) {
    Engine::Get().Reset();
    Build({}, k.knee);
    auto* pole = GameObject::Create("Pole");
    pole->GetTransform().SetPosition(k.goal);
    ik->Pole = &pole->GetTransform();
    goal->SetPosition(k.goal);
    ik->ResolveIK();
    for (Transform* t : {a, b, c}) {
      EXPECT_TRUE(Finite(t->Position()));
      Quat q = t->Rotation();
      EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
  }
}

TEST_F(FastIKFabrikTest, AGoalOnTheLastInnerJointKeepsBothBoneLengths) {
  // A at the origin, B above it, C to B's side; the goal sits on B, or within 1e-5 of it.
  for (Vec3 at : {Vec3(0, 1, 0), Vec3(5e-6f, 1, 0), Vec3(0, 1, -8e-6f)}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y << "," << at.z);
    Engine::Get().Reset();
    Build({}, {0, 1, 0}, true, {1, 0, 0});
    goal->SetPosition(at);
    ik->ResolveIK();
    EXPECT_NEAR(glm::distance(a->Position(), b->Position()), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b->Position(), c->Position()), 1.0f, 1e-4f);
    EXPECT_LT(glm::distance(c->Position(), goal->Position()), 0.01f);
    ExpectVec(a->Position(), {0, 0, 0});
  }
}

TEST_F(FastIKFabrikTest, AChainWithoutARootTurnsItsBonesAsUnderAnIdentityRoot) {
  // The same turned chain twice: once with no object above its top bone, once under an
  // object at the origin with no rotation. Both solves must give the same bones.
  auto solve = [&](bool underIdentityRoot) {
    Engine::Get().Reset();
    Transform* world = underIdentityRoot ? Make("World", nullptr, {0, 0, 0}) : nullptr;
    Transform* top = Make("Top", world, {0, 0, 0});
    top->SetLocalRotation(math::FromEuler(20, 140, 60));
    Transform* mid = Make("Mid", top, {0.6f, 0.8f, 0});
    mid->SetLocalRotation(math::FromEuler(0, 0, 35));
    Transform* end = Make("End", mid, {0, 1, 0});
    Transform* target = Make("Goal", nullptr, {0.4f, 0.9f, 0.5f});
    end->GetGameObject().SetActive(false);
    auto* solver = end->GetGameObject().AddComponent<FastIKFabrik>();
    solver->Target = target;
    end->GetGameObject().SetActive(true);
    EXPECT_EQ(solver->ChainRoot(), world);
    solver->ResolveIK();
    EXPECT_LT(glm::distance(end->Position(), target->Position()), 1e-3f);
    return std::array<Quat, 3>{top->Rotation(), mid->Rotation(), end->Rotation()};
  };
  auto bare = solve(false);
  auto rooted = solve(true);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(math::Angle(bare[i], rooted[i]), 0.05f);
  }
}

TEST_F(FastIKFabrikTest, TheIKRecordMovesItsEffector) {
  Build();
  IK record;
  record.Effector = goal;
  record.Solver = ik;
  record.SetTargetPosition({0.4f, 1.0f, 0.9f});
  ExpectVec(goal->Position(), {0.4f, 1.0f, 0.9f});
  ExpectVec(record.TargetPosition(), {0.4f, 1.0f, 0.9f});
  IK empty;
  EXPECT_THROW(empty.SetTargetPosition({0, 0, 0}), engine::Error);
}
