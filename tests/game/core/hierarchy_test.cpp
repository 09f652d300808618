#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/HierarchyExtensions.h"
#include "tests/support/EngineFixture.h"

using Varnholt::Utils::HierarchyExtensions;

namespace {

class HierarchyTest : public engine::test::EngineFixture {
 protected:
  engine::Transform* Add(const char* name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name);
    if (parent) go->GetTransform().SetParent(parent, false);
    return &go->GetTransform();
  }
};

TEST_F(HierarchyTest, FindDeepChildSearchesBreadthFirst) {
  // Root
  //   First - A - B - Hips (depth 4 under the first child)
  //   Middle (inactive) - hips, Hips (1), Inner
  //   Last - C - Hips (depth 3 under the last child)
  engine::Transform* root = Add("Root", nullptr);
  engine::Transform* first = Add("First", root);
  engine::Transform* middle = Add("Middle", root);
  engine::Transform* last = Add("Last", root);
  engine::Transform* deep = Add("Hips", Add("B", Add("A", first)));
  engine::Transform* shallow = Add("Hips", Add("C", last));
  Add("hips", middle);
  Add("Hips (1)", middle);
  engine::Transform* inner = Add("Inner", middle);
  engine::Transform* twin = Add("Twin", first);
  Add("Twin", last);
  middle->GetGameObject().SetActive(false);

  EXPECT_EQ(HierarchyExtensions::FindDeepChild(root, "Hips"), shallow);  // the nearer one wins
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(root, "Twin"), twin);     // at one depth, siblings in order
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(first, "Hips"), deep);
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(root, "Root"), root);     // the root itself first
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(root, "Inner"), inner);   // inactive ones are searched
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(middle, "Hips"), nullptr);  // exact names only
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(root, "Nowhere"), nullptr);
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(nullptr, "Root"), nullptr);
  // A root named like a descendant is returned itself.
  engine::Transform* hips = Add("Hips", nullptr);
  Add("Hips", hips);
  EXPECT_EQ(HierarchyExtensions::FindDeepChild(hips, "Hips"), hips);
}

TEST(HierarchyForEach, VisitsInOrderAndStopsAtAnError) {
  std::vector<int> seen;
  HierarchyExtensions::ForEach(std::vector<int>{}, [&](int v) { seen.push_back(v); });
  EXPECT_TRUE(seen.empty());
  std::vector<int> items{1, 2, 3};
  EXPECT_THROW(HierarchyExtensions::ForEach(items,
                                            [&](int v) {
                                              seen.push_back(v);
                                              if (v == 2) throw std::runtime_error("second");
                                            }),
               std::runtime_error);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
