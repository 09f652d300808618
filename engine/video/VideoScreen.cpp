/*
 * Offers the player's latest picture as an overlay while it is playing; a paused or stopped player
 * shows nothing. The picture is copied only when the player's counter has moved, so redrawing the
 * same frame costs no new copy.
 */
#include "engine/video/VideoScreen.h"

#include <algorithm>
#include <cstring>

#include "engine/serial/FieldVisitor.h"

namespace engine {

STRIDEON_COMPONENT(VideoScreen, "VideoScreen");

void VideoScreen::Visit(FieldVisitor& v) { v.Field("Player", Player); }

glm::vec4 VideoScreen::FitRect(glm::ivec2 screen, glm::ivec2 picture) {
  if (picture.x <= 0 || picture.y <= 0 || screen.x <= 0 || screen.y <= 0) return glm::vec4(0);
  // The smaller ratio fits both ways: 640x480 on 1920x1080 gives min(3, 2.25), so 1440x1080 at x
  // 240, y 0.
  float scale = std::min(float(screen.x) / picture.x, float(screen.y) / picture.y);
  float w = picture.x * scale, h = picture.y * scale;
  return {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
}

bool VideoScreen::GetOverlay(glm::ivec2 screen, const Material*& material, glm::vec4& rect) {
  VideoPlayer* player = Player.Get();
  if (!player || !player->IsPlaying()) return false;
  const video::VideoImage& frame = player->Image();
  if (frame.Empty()) return false;
  if (player->ImageCounter() != shownCounter_ || picture_.Empty()) {
    shownCounter_ = player->ImageCounter();
    Image img(frame.width, frame.height);
    // The smaller size keeps the copy from reading past the end of rgba.
    std::memcpy(img.Data(), frame.rgba.data(), std::min(frame.rgba.size(), size_t(frame.width) * frame.height * 4));
    picture_.SetImage(std::move(img));
  }
  material = picture_.GetMaterial();
  rect = FitRect(screen, {frame.width, frame.height});
  return true;
}

}  // namespace engine
