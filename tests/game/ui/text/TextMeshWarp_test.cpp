// The warp of a label's vertices, on one vertex at local (10, 1, 4).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/ui/text/TextMeshWarp.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec3;

// Runs the component on a hand-made mesh with one vertex, so the expected numbers can be worked
// out on paper.
class TextMeshWarpTest : public engine::test::EngineFixture {
 protected:
  Vec3 Warp(float multiplier, float aroundY, Vec3 scale = Vec3(1)) {
    auto* around = engine::GameObject::Create("Around");
    // Of the reference's position only the height enters the expected results; x = 7 is there to
    // show that it has no effect.
    around->GetTransform().SetPosition({7, aroundY, 0});
    auto* label = engine::GameObject::Create("Label");
    label->GetTransform().SetLocalScale(scale);
    auto* w = label->AddComponent<TextMeshWarp>();
    w->WarpAround = &around->GetTransform();
    w->Multiplier = multiplier;
    engine::ui::VertexHelper vh;
    engine::ui::UIVertex v;
    v.position = {10, 1, 4};
    vh.AddVert(v);
    w->ModifyMesh(vh);
    return vh.Vertices()[0].position;
  }
};

TEST_F(TextMeshWarpTest, MultiplierBlendsFromPlainToFullyBentAndIsClamped) {
  // WarpAround at height -3, the vertex at world height 1: x is scaled by -(-3 + 1) = 2.
  struct Case {
    float m;
    Vec3 expected;
  };
  // At 0.5 the vertex is half-way: x between 10 and 20 is 15, z between 4 and 0 is 2. Height stays
  // 1 throughout. Values above 1 act as 1, negative ones as 0, and NaN counts as 0 too.
  for (Case c : {Case{0, {10, 1, 4}}, Case{0.5f, {15, 1, 2}}, Case{1, {20, 1, 0}}, Case{2, {20, 1, 0}},
                 Case{-1, {10, 1, 4}}, Case{NAN, {10, 1, 4}}}) {
    Vec3 p = Warp(c.m, -3);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.m;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.m;
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.m;
  }
}

TEST_F(TextMeshWarpTest, WorldScaleDividesAndAZeroScaleLeavesTheTextUnwarped) {
  EXPECT_NEAR(Warp(1, -3, {2, 1, 1}).x, 10.0f, 1e-4f) << "world x 20, divided by the scale 2";
  // Dividing by a scale of 0 would give infinity or NaN, so the vertex must come back exactly as
  // it went in.
  Vec3 flat = Warp(1, -3, {0, 1, 1});
  EXPECT_EQ(flat, Vec3(10, 1, 4));
  EXPECT_FALSE(std::isnan(flat.x));
}

TEST_F(TextMeshWarpTest, AReferenceAboveMirrorsTheText) {
  // With the reference at 5 the factor is -(5 + 1) = -6, so x = 10 lands at -60, on the other
  // side.
  EXPECT_NEAR(Warp(1, 5).x, -60.0f, 1e-4f);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
