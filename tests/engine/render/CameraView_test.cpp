/*
 * Checks the camera's arithmetic alone, with no window or graphics context: world points to screen
 * points, back again, and screen points to rays. The world is left-handed with +z ahead, and a
 * screen point holds pixels counted from the bottom left plus the distance in front as z. The
 * tests set a CameraView's fields directly and pass in the screen size, so the expected numbers
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraView.h"

namespace engine {
namespace {

const glm::ivec2 kScreen(320, 180);

TEST(CameraView, ViewMirrorsZSoTheCameraLooksAlongPlusZ) {
  CameraView cam;
  cam.position = {1, 2, 3};
  // The point is 8 - 3 = 5 ahead of the camera, and the view matrix turns that into -5.
  glm::vec4 eye = cam.ViewMatrix() * glm::vec4(1, 2, 8, 1);
  EXPECT_NEAR(eye.z, -5, 1e-5f);  // OpenGL eye space looks down -z
  // +x is right and +y up on screen, z is the distance in front.
  glm::vec3 centre = cam.WorldToScreenPoint({1, 2, 8}, kScreen);
  EXPECT_NEAR(centre.x, 160, 1e-3f);
  EXPECT_NEAR(centre.y, 90, 1e-3f);
  EXPECT_NEAR(centre.z, 5, 1e-4f);
  EXPECT_GT(cam.WorldToScreenPoint({2, 2, 8}, kScreen).x, 160);
  EXPECT_GT(cam.WorldToScreenPoint({1, 3, 8}, kScreen).y, 90);
}

TEST(CameraView, TurnedCameraFollowsTheLeftHandedRotation) {
  CameraView cam;
  // +90 degrees about y turns forward (+z) into +x.
  cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(glm::distance(cam.Forward(), glm::vec3(1, 0, 0)), 0, 1e-5f);
  glm::vec3 s = cam.WorldToScreenPoint({5, 0, 0}, kScreen);
  EXPECT_NEAR(s.x, 160, 1e-3f);
  EXPECT_NEAR(s.z, 5, 1e-4f);
  // The camera's right is then -z.
  EXPECT_GT(cam.WorldToScreenPoint({5, 0, -1}, kScreen).x, 160);
}

// One case: viewport is x, y, width and height as fractions of the screen, and screen is a pixel
// position with a distance as z.
struct RoundTrip {
  bool orthographic;
  glm::vec4 viewport;
  glm::vec3 screen;
};

class CameraRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBack) {
  CameraView cam;
  cam.position = {0.5f, 1.5f, -4};
  cam.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)) *
                 glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0));
  cam.orthographic = GetParam().orthographic;
  cam.viewport = GetParam().viewport;
  glm::vec3 world = cam.ScreenToWorldPoint(GetParam().screen, kScreen);
  glm::vec3 back = cam.WorldToScreenPoint(world, kScreen);
  EXPECT_NEAR(glm::distance(back, GetParam().screen), 0, 2e-3f);
  Ray ray = cam.ScreenPointToRay(glm::vec2(GetParam().screen), kScreen);
  EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
  // The point lies on the ray.
  glm::vec3 toPoint = world - ray.origin;
  // The direction has length 1, so the length of this cross product is the point's distance from
  // the ray's line. The dot product below rules out a point behind the origin.
  EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 2e-3f);
  EXPECT_GT(glm::dot(toPoint, ray.direction), 0);
}

// Each projection runs with the full screen and with a partial viewport. The partial cases pick a
// point inside their viewport: 0.25 and 0.5 of 320 span x from 80 to 240, and 150 lies between.
INSTANTIATE_TEST_SUITE_P(Cases, CameraRoundTrip,
                         ::testing::Values(RoundTrip{false, {0, 0, 1, 1}, {160, 90, 10}},
                                           RoundTrip{false, {0, 0, 1, 1}, {10, 170, 3}},
                                           RoundTrip{false, {0.5f, 0.5f, 0.5f, 0.5f}, {200, 100, 7}},
                                           RoundTrip{true, {0, 0, 1, 1}, {40, 20, 5}},
                                           RoundTrip{true, {0.25f, 0, 0.5f, 1}, {150, 150, 12}}));

TEST(CameraView, OrthographicSizeIsHalfTheVisibleHeight) {
  CameraView cam;
  cam.orthographic = true;
  cam.orthographicSize = 2;
  // A size of 2 shows y from -2 to 2, which maps to rows 0 to 180. The distances 5 and 50 differ
  // because they must not matter here.
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 2, 5}, kScreen).y, 180, 1e-3f);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, -2, 50}, kScreen).y, 0, 1e-3f);
  EXPECT_EQ(cam.PixelSize(kScreen), kScreen);
  cam.viewport = {0, 0, 0.5f, 0.25f};
  EXPECT_EQ(cam.PixelSize(kScreen), glm::ivec2(160, 45));
}

}  // namespace
}  // namespace engine
