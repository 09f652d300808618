/*
 * Checks how parent and child transforms combine: the world pose down a chain, what reparenting
 * keeps, when a change stamp rises, and how children are ordered and looked up. Each test creates
 * its own small hierarchy. Vectors are compared per axis within a tolerance, because rotating in
 * floats leaves small errors.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class TransformTest : public test::EngineFixture {};

namespace {
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(TransformTest, WorldPoseComposesDownTheHierarchy) {
  auto* p = GameObject::Create("P");
  auto* c = GameObject::Create("C");
  Transform& pt = p->GetTransform();
  Transform& ct = c->GetTransform();
  pt.SetPosition({1, 2, 3});
  pt.SetRotation(math::FromEuler(0, 90, 0));
  pt.SetLocalScale({2, 2, 2});
  ct.SetParent(&pt, false);
  // The child's (0,0,1) is scaled to (0,0,2), turned by the 90 degree yaw to (2,0,0), then moved
  // by (1,2,3) to give (3,2,3).
  ct.SetLocalPosition({0, 0, 1});
  ExpectVec(ct.Position(), {3, 2, 3});
  ExpectVec(ct.Forward(), {1, 0, 0});
  ExpectVec(pt.InverseTransformPoint(ct.Position()), {0, 0, 1});
  ExpectVec(pt.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectVec(pt.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  auto* p = GameObject::Create("P");
  auto* c = GameObject::Create("C");
  p->GetTransform().SetPosition({5, 0, 0});
  c->GetTransform().SetPosition({1, 1, 1});
  c->GetTransform().SetParent(&p->GetTransform());
  ExpectVec(c->GetTransform().Position(), {1, 1, 1});
  ExpectVec(c->GetTransform().LocalPosition(), {-4, 1, 1});
  // Without keeping the world pose, the local (-4,1,1) stays as it is and becomes the world
  // position.
  c->GetTransform().SetParent(nullptr, false);
  ExpectVec(c->GetTransform().Position(), {-4, 1, 1});
}

TEST_F(TransformTest, ChangeStampMovesWithAncestorWrites) {
  auto* p = GameObject::Create("P");
  auto* c = GameObject::Create("C");
  c->GetTransform().SetParent(&p->GetTransform());
  // Read after SetParent, so only the parent's move can account for the rise.
  uint64_t before = c->GetTransform().ChangeStamp();
  p->GetTransform().SetPosition({0, 1, 0});
  EXPECT_GT(c->GetTransform().ChangeStamp(), before);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndFindWalksPaths) {
  auto* root = GameObject::Create("Root");
  for (const char* n : {"A", "B", "C"}) GameObject::Create(n)->GetTransform().SetParent(&root->GetTransform());
  auto* deep = GameObject::Create("Deep");
  deep->GetTransform().SetParent(root->GetTransform().GetChild(1));
  EXPECT_EQ(root->GetTransform().GetChild(2)->Name(), "C");
  EXPECT_EQ(root->GetTransform().Find("B/Deep"), &deep->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("B/None"), nullptr);
  // Deep sits below Root through B, so this parent would close a cycle.
  EXPECT_THROW(root->GetTransform().SetParent(&deep->GetTransform()), std::invalid_argument);
}
