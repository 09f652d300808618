/*
 * Fires rays, swept spheres and overlap volumes at one fixed scene and checks which colliders come
 * back, in what order and at what distance. A test builds its own QueryScene, so no state passes
 * from one to the next. The scene stacks its targets along the y axis, which lets a single
 * downward ray from y = 10 meet trigger, box and floor in turn, while layer masks and the trigger
 * flag pick between them.
 */
#include <gtest/gtest.h>

#include "SimTestUtil.h"

namespace engine::physics {
namespace {

using namespace engine::physics::testing;

// A floor on layer 0, a box body on layer 3 above it, a trigger on layer 5 above that.
struct QueryScene {
  SimWorld world;
  SimCollider* floor = nullptr;
  SimCollider* box = nullptr;
  SimCollider* trigger = nullptr;
  QueryScene() {
    floor = Floor(world);
    BodyDesc d;
    d.pose.position = glm::vec3(0, 2, 0);
    d.layer = 3;
    d.kinematic = true;
    SimBody* body = world.CreateBody(d);
    // At (5, 2, 0) in the world, well off the x = 0 line of the rays. It makes the box the body's
    // second collider, so a query that answered with a body's first collider would fail.
    world.CreateCollider(Sphere(0.1f, glm::vec3(5, 0, 0)), body);  // an unrelated child first
    // The description says layer 0, yet the tests find this box under bit 3 and not under bit 0:
    // the body's layer counts.
    box = world.CreateCollider(Box(glm::vec3(0.5f)), body);
    ColliderDesc t = Box(glm::vec3(0.5f), glm::vec3(0, 5, 0), 5);
    t.isTrigger = true;
    trigger = world.CreateCollider(t);
  }
};

TEST(PhysicsSimQueries, RaycastFindsTheNearestHitInTheMask) {
  QueryScene s;
  struct Case {
    uint32_t mask;
    bool triggers;
    SimCollider* expected;
    float distance;
  };
  // Distances run from y = 10 to the top faces: the trigger's at 5.5 gives 4.5, the box's at 2.5
  // gives 7.5, the floor's at 0 gives 10.
  const Case cases[] = {{kAllLayers, true, s.trigger, 10 - 5.5f},
                        {kAllLayers, false, s.box, 10 - 2.5f},
                        {~(1u << 5), true, s.box, 10 - 2.5f},
                        {1u << 0, true, s.floor, 10.0f},
                        {1u << 7, true, nullptr, 0.0f}};
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = s.world.Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 100.0f, &hit, c.mask, c.triggers);
    EXPECT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider, c.expected) << "mask " << c.mask;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 10.0f - c.distance, 1e-3f);
  }
  RaycastHit hit;
  // The nearest top face is 4.5 away, so a ray of length 4 ends above it.
  EXPECT_FALSE(s.world.Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 4.0f, &hit));
  EXPECT_FALSE(s.world.Raycast(glm::vec3(0, 10, 0), glm::vec3(0, 1, 0), 100.0f, &hit));
}

TEST(PhysicsSimQueries, RaycastAllListsEveryColliderByDistance) {
  QueryScene s;
  std::vector<RaycastHit> hits = s.world.RaycastAll(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 100.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, s.trigger);
  EXPECT_EQ(hits[1].collider, s.box);
  EXPECT_EQ(hits[2].collider, s.floor);
  EXPECT_NEAR(hits[2].distance, 10.0f, 1e-3f);
  hits = s.world.RaycastAll(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 100.0f, 1u << 0 | 1u << 3);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, s.box);
}

TEST(PhysicsSimQueries, SphereCastAndOverlaps) {
  QueryScene s;
  RaycastHit hit;
  // At x = 3 the sphere passes beside the box and the trigger. The distance is the path of its
  // centre, 10 - 0.5 = 9.5.
  ASSERT_TRUE(s.world.SphereCast(glm::vec3(3, 10, 0), 0.5f, glm::vec3(0, -1, 0), 100.0f, &hit));
  EXPECT_EQ(hit.collider, s.floor);
  EXPECT_NEAR(hit.distance, 9.5f, 0.02f);
  // A plain ray at x = 0.9 would miss the box, whose side is at 0.5; the sphere reaches in to 0.4.
  ASSERT_TRUE(s.world.SphereCast(glm::vec3(0.9f, 10, 0), 0.5f, glm::vec3(0, -1, 0), 100.0f, &hit, 1u << 3));
  EXPECT_EQ(hit.collider, s.box);

  std::vector<SimCollider*> found = s.world.OverlapSphere(glm::vec3(0, 2.6f, 0), 0.2f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], s.box);
  EXPECT_TRUE(s.world.OverlapSphere(glm::vec3(0, 2.6f, 0), 0.2f, 1u << 0).empty());
  // Spans y from -0.2 to 2.2, so it dips into the floor and passes the box's underside at 1.5.
  found = s.world.OverlapBox(glm::vec3(0, 1, 0), glm::vec3(0.2f, 1.2f, 0.2f), glm::quat(1, 0, 0, 0));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], s.floor);
  EXPECT_EQ(found[1], s.box);
}

}  // namespace
}  // namespace engine::physics
