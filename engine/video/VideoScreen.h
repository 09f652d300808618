#pragma once
// Shows a video player's pictures over the whole screen while it plays, scaled
// to fit and centred (bars where the shapes differ).
// Serialized fields: "Player" (the video player).
#include <cstdint>

#include "engine/render/ScreenOverlay.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

class VideoScreen : public Component, public ScreenOverlay {
 public:
  STRIDEON_COMPONENT_TYPE("VideoScreen")

  Ref<VideoPlayer> Player;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override { JoinOverlays(); }
  void OnDisable() override { LeaveOverlays(); }
  bool GetOverlay(glm::ivec2 screen, const Material*& material, glm::vec4& rect) override;

  // Where a picture of `picture` pixels goes on a screen of `screen` pixels.
  static glm::vec4 FitRect(glm::ivec2 screen, glm::ivec2 picture);

 private:
  OverlayPicture picture_;
  uint64_t shownCounter_ = 0;
};

}  // namespace engine
