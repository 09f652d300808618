/*
 * Checks the matrix that fits a sun's shadow map to a camera view. One test projects points of the
 * view and a tall caster and expects them on the map; the other shifts the camera slightly and
 * expects the map to move in whole texels, which keeps shadow edges from shimmering.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/ShadowFit.h"

namespace engine {
namespace {

// True when the point lands in the 0 to 1 cube of texture coordinates and depth, borders included.
bool Inside(const glm::mat4& m, const glm::vec3& p) {
  glm::vec4 t = m * glm::vec4(p, 1);
  glm::vec3 q = glm::vec3(t) / t.w;
  return q.x >= 0 && q.x <= 1 && q.y >= 0 && q.y <= 1 && q.z >= 0 && q.z <= 1;
}

TEST(ShadowFit, CoversTheViewUpToTheShadowDistanceAndEveryCaster) {
  CameraView cam;
  cam.position = {0, 5, -10};
  cam.rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
  const float aspect = 16.0f / 9, distance = 40;
  // A tall caster far above the view.
  Bounds casters = Bounds::FromMinMax({-1, 0, 0}, {1, 80, 2});
  auto r = shadow_fit::Fit(glm::normalize(glm::vec3(0.3f, -1, 0.2f)), cam, aspect, distance, casters, 1024);
  // Samples the view at its near, middle and farthest shadowed depth. Each ndc pair becomes a
  // pixel of a 1600 x 900 screen, which has the aspect given to Fit(): (-1, -1) is pixel (0, 0)
  // and (1, 1) is (1600, 900).
  for (float d : {cam.nearClip, 10.0f, distance})
    for (glm::vec2 ndc : {glm::vec2(-1, -1), glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(0, 0)}) {
      glm::vec2 px = (ndc * 0.5f + 0.5f) * glm::vec2(1600, 900);
      glm::vec3 p = cam.ScreenToWorldPoint({px, d}, {1600, 900});
      EXPECT_TRUE(Inside(r.worldToTexture, p)) << d << " " << ndc.x << "," << ndc.y;
    }
  EXPECT_TRUE(Inside(r.worldToTexture, {0, 80, 1}));  // the caster's top is in front of the map
  EXPECT_GT(r.texelSize, 0);
}

TEST(ShadowFit, MovesInWholeTexels) {
  CameraView cam;
  Bounds none;
  const glm::vec3 sun = glm::normalize(glm::vec3(0.5f, -1, 0.25f));
  auto a = shadow_fit::Fit(sun, cam, 1.5f, 30, none, 512);
  cam.position += glm::vec3(0.013f, 0, 0.007f);
  auto b = shadow_fit::Fit(sun, cam, 1.5f, 30, none, 512);
  // A fixed world point moves on the map by a whole number of texels.
  glm::vec3 p(3, 0, 7);
  // Multiplying by the map size of 512 turns texture coordinates into texels, so a whole
  // difference means the point kept its place within a texel.
  glm::vec2 ta = glm::vec2(a.worldToTexture * glm::vec4(p, 1)) * 512.0f;
  glm::vec2 tb = glm::vec2(b.worldToTexture * glm::vec4(p, 1)) * 512.0f;
  glm::vec2 d = ta - tb;
  EXPECT_NEAR(d.x, std::round(d.x), 1e-2f);
  EXPECT_NEAR(d.y, std::round(d.y), 1e-2f);
}

}  // namespace
}  // namespace engine
