// A canvas placed in the world and seen through a perspective camera, in a real window
// (SDL's offscreen driver, Mesa's software rasteriser): its panel shows where the camera
// projects it, a box in front of it hides part of it, one behind it is hidden by it,
// and a pointer's ray through the camera reaches its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WindowFixture.h"

namespace engine::ui {
namespace {

// The board is 400 x 300 canvas units at 0.01 m each, facing the camera 10 m away;
// the button sits right of its centre.
const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Camera", "position": [0, 0, -10],
    "components": [ { "type": "Camera", "id": 2,
                      "fields": { "ClearFlags": 2, "BackgroundColor": [0, 0, 0, 1], "FieldOfView": 40 } } ] },
  { "id": 3, "name": "Board", "scale": [0.01, 0.01, 0.01],
    "components": [ { "type": "RectTransform", "fields": { "SizeDelta": [400, 300] } },
                    { "type": "Canvas", "fields": { "RenderMode": 2, "WorldCamera": { "ref": 2 } } } ],
    "children": [
      { "name": "Panel",
        "components": [ { "type": "RectTransform", "fields": { "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0] } },
                        { "type": "Image", "fields": { "Color": [0.1, 0.8, 0.2, 1] } } ] },
      { "name": "Button",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [120, 0], "SizeDelta": [100, 80] } },
                        { "type": "Image", "fields": { "Color": [0.9, 0.1, 0.1, 1] } },
                        { "type": "Button" } ] } ] },
  { "name": "FrontBox", "position": [-1, 0, -3], "scale": [0.6, 0.6, 0.6],
    "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Cube" } } ] },
  { "name": "HiddenBox", "position": [-0.5, 0.8, 2], "scale": [0.4, 0.4, 0.4],
    "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Cube" } } ] }
] })";

class WorldCanvasWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(640, 360);
    if (IsSkipped()) return;
    roots = SceneFile::Build(nlohmann::json::parse(kScene), "world_canvas.json", SceneManager::ActiveScene());
    camera = roots[0]->GetComponent<Camera>();
    for (int i : {2, 3}) roots[i]->GetComponent<MeshRenderer>()->GetMaterial()->SetMainColor({0.2f, 0.3f, 1, 1});
  }
  GameObject* Child(const char* name) {
    for (Transform* t : roots[1]->GetTransform().Children())
      if (t->GetGameObject().Name() == name) return &t->GetGameObject();
    return nullptr;
  }
  // Screen pixels (origin bottom-left) of a world point.
  Vec2 Screen(Vec3 world) const { return Vec2(camera->WorldToScreenPoint(world)); }
  // The image's pixel at a screen point.
  static Rgba8 At(const Image& img, Vec2 s) {
    return img.At(int(std::floor(s.x)), img.Height() - 1 - int(std::floor(s.y)));
  }
  std::vector<GameObject*> roots;
  Camera* camera = nullptr;
};

bool Green(Rgba8 p) { return p.g > 150 && p.r < 80 && p.b < 90; }
bool Red(Rgba8 p) { return p.r > 180 && p.g < 60 && p.b < 60; }
bool Black(Rgba8 p) { return p.r < 10 && p.g < 10 && p.b < 10; }

TEST_F(WorldCanvasWindowTest, ThePanelShowsWhereTheCameraProjectsItBehindWhatIsInFront) {
  Image img = Shot("world_canvas.png", 3);
  auto* panel = dynamic_cast<RectTransform*>(&Child("Panel")->GetTransform());
  ASSERT_NE(panel, nullptr);
  const auto corners = panel->WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  const Vec2 lo = Screen(corners[0]), hi = Screen(corners[2]);
  // 4 m by 3 m at 10 m through a 40 degree view, centred: not the canvas's own units.
  EXPECT_NEAR(hi.y - lo.y, 360 * 3 / (2 * 10 * std::tan(glm::radians(20.0f))), 3);
  EXPECT_NEAR((lo.x + hi.x) / 2, 320, 2);
  // Green just inside each corner, black just outside.
  const Vec2 in(4, 4);
  for (Vec2 s : {lo + in, Vec2(lo.x, hi.y) + Vec2(in.x, -in.y), hi - in, Vec2(hi.x, lo.y) + Vec2(-in.x, in.y)})
    EXPECT_TRUE(Green(At(img, s))) << s.x << ", " << s.y;
  for (Vec2 s : {lo - in, hi + in, Vec2(lo.x - in.x, hi.y + in.y), Vec2(hi.x + in.x, lo.y - in.y)})
    EXPECT_TRUE(Black(At(img, s))) << s.x << ", " << s.y;
  // The button over the panel, where its own corners project.
  const auto button = dynamic_cast<RectTransform*>(&Child("Button")->GetTransform())->WorldCorners();
  EXPECT_TRUE(Red(At(img, (Screen(button[0]) + Screen(button[2])) / 2.0f)));
  // The box in front covers the panel; the box behind is covered by it.
  const Vec2 front = Screen(roots[2]->GetTransform().Position() - Vec3(0, 0, 0.3f));
  EXPECT_GT(front.x, lo.x + 10);
  const Rgba8 box = At(img, front);
  EXPECT_GT(box.b, box.g + 30);  // the box's blue, unlit
  EXPECT_GT(box.b, box.r + 30);
  EXPECT_TRUE(Green(At(img, Screen(roots[3]->GetTransform().Position()))));
}

TEST_F(WorldCanvasWindowTest, APointersRayThroughTheCameraReachesTheButton) {
  Shot("world_canvas_pointer.png", 1);
  GraphicRaycaster raycaster;
  raycaster.Refresh();
  std::vector<RaycastResult> hits;
  auto topmost = [&](Vec2 s) -> GameObject* {
    raycaster.RaycastAll(s, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
  };
  const auto button = dynamic_cast<RectTransform*>(&Child("Button")->GetTransform())->WorldCorners();
  const Vec2 centre = (Screen(button[0]) + Screen(button[2])) / 2.0f;
  EXPECT_EQ(topmost(centre), Child("Button"));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().camera, camera);
  // Where the ray meets the board: the button's centre in the world, on its plane.
  EXPECT_NEAR(hits.front().worldPosition.x, (button[0].x + button[2].x) / 2, 0.02f);
  EXPECT_NEAR(hits.front().worldPosition.z, 0, 1e-3f);
  // Beside the button the panel; off the board nothing.
  EXPECT_EQ(topmost(Screen(button[0]) - Vec2(20, 0)), Child("Panel"));
  EXPECT_EQ(topmost(Vec2(4, 4)), nullptr);
}

}  // namespace
}  // namespace engine::ui
