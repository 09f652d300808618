// The agent camera: placing, turning by actions and buttons, aligning to the puppet.
#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using engine::Vec3;
namespace math = engine::math;

class AgentCameraTest : public LocomotionRig {
 protected:
  void SetUp() override {
    LocomotionRig::SetUp();
    AddGround();
    Build({.taskManager = true, .touchControls = true});
    Clock::Init();
    Frames(1);  // a new clock skips its first frame
  }
  float Yaw() const { return cameraRig->EulerAngles().y; }
  // Frames at 60 per second with the key held.
  void Hold(const char* key, int frames) {
    Key(key, true);
    InputUpdate();
    Frames(frames);
    Key(key, false);
    InputUpdate();
  }
};

TEST_F(AgentCameraTest, EnablingConfinesTheCursorAndTheCameraMap) {
  EXPECT_TRUE(engine::InputSystem::Get().Platform().WindowGrab());
  auto map = InputControllers::GetController<CameraController>("CameraController").CameraMap();
  EXPECT_TRUE(map.Enabled());
  camera->SetEnabled(false);
  EXPECT_FALSE(map.Enabled());
  EXPECT_TRUE(engine::InputSystem::Get().Platform().WindowGrab());  // not undone
}

TEST_F(AgentCameraTest, StaysZoomBehindTheTarget) {
  cameraRig->SetEulerAngles({0, 0, 0});
  camera->Zoom = 5;
  orientation->SetPosition({1, 2, 3});
  camera->UpdateCameraPosition();
  EXPECT_LT(glm::distance(cameraRig->Position(), Vec3(1, 2, -2)), 1e-4f);
  // Every frame places it again, also while physics is frozen.
  orientation->SetPosition({4, 2, 3});
  Frames(1);
  EXPECT_LT(glm::distance(cameraRig->Position(), Vec3(4, 2, -2)), 1e-4f);
}

struct TurnCase {
  const char* name;
  std::vector<const char*> keys;
  float degrees;  // after one second at 60 frames per second
};

class CameraTurn : public AgentCameraTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(CameraTurn, FollowsTheFrameTime) {
  const float start = Yaw();
  const float pitch = cameraRig->EulerAngles().x;
  for (const char* k : GetParam().keys) Key(k, true);
  InputUpdate();
  Frames(60);
  EXPECT_NEAR(math::DeltaAngle(start, Yaw()), GetParam().degrees, 0.01f);
  EXPECT_NEAR(cameraRig->EulerAngles().x, pitch, 1e-3f);
}

const TurnCase kTurns[] = {
    {"RotateLeftIncreasesTheYaw", {"rightAlt"}, 90.0f},
    {"RotateRightDecreasesTheYaw", {"leftAlt"}, -90.0f},
    {"BothCancel", {"rightAlt", "leftAlt"}, 0.0f},
};
INSTANTIATE_TEST_SUITE_P(Keys, CameraTurn, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgentCameraTest, TurnButtonsAndSensitivity) {
  TouchButton* left = rotateLeftButton;
  camera->Sensitivity = 2;
  const float start = Yaw();
  left->IsPressed = true;
  Frames(30);
  EXPECT_NEAR(math::DeltaAngle(start, Yaw()), 90.0f, 0.01f);
  left->IsPressed = false;
  Set(*pad, "leftShoulder", 1);  // RotateRight on the pad
  InputUpdate();
  Frames(15);
  EXPECT_NEAR(math::DeltaAngle(start, Yaw()), 45.0f, 0.01f);
}

TEST_F(AgentCameraTest, AligningWorksOnlyWhileARunPlays) {
  cameraRig->SetEulerAngles({15, 10, 0});  // a pitched camera keeps its pitch
  Hold("backspace", 1);  // the desktop is not playing
  EXPECT_NEAR(Yaw(), 10.0f, 1e-3f);

  GameScreenManager::Playing = true;
  Hold("backspace", 1);
  EXPECT_NEAR(math::DeltaAngle(Yaw(), 270.0f), 0.0f, 1e-3f);  // facing +z: yaw 0 + 270
  EXPECT_NEAR(cameraRig->EulerAngles().x, 15.0f, 1e-3f);

  // Facing +x, by the time-attack flag and the on-screen button.
  GameScreenManager::Playing = false;
  TimeAttackManager::Playing = true;
  orientation->SetEulerAngles({-90, 90 + 90, -90});
  alignButton->OnClick.Raise();
  EXPECT_NEAR(math::DeltaAngle(Yaw(), 90.0f + 270.0f), 0.0f, 1e-3f);
}

TEST_F(AgentCameraTest, AligningBehindAnUpsideDownPuppetAddsHalfATurn) {
  GameScreenManager::Playing = true;
  BodyPart* hips = Part("Hips");
  hips->GetTransform().SetRotation(math::AngleAxis(180, {1, 0, 0}) * hips->GetTransform().Rotation());
  orientation->SetEulerAngles({-90, 90, -90});  // facing yaw 0
  Hold("backspace", 1);
  EXPECT_NEAR(math::DeltaAngle(Yaw(), 450.0f), 0.0f, 1e-3f);
}

TEST_F(AgentCameraTest, TheFacingFramesYawReadsBackAcrossTheCircle) {
  // The facing frame's Euler angles (-90, y + 90, -90) read back as yaw y.
  for (float y = -180; y <= 180; y += 7.5f) {
    orientation->SetEulerAngles({-90, y + 90, -90});
    EXPECT_NEAR(math::DeltaAngle(orientation->EulerAngles().y, y), 0.0f, 0.05f) << y;
  }
}

}  // namespace
}  // namespace loco_test
