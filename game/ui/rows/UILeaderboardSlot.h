#pragma once
// One entry of the time-attack leaderboard screen: fields its owner writes, and the
// download control's two looks (not downloaded: the button usable, the download sprite;
// downloaded: the button inert, the downloaded sprite).
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine {
class Texture;
}
namespace Varnholt::Strideon::Gameplay::Managers {
class TimeAttackManager;
}

namespace Varnholt::Strideon::UI {

// A player of the games service as a row shows it.
struct SteamUserRecord {
  std::function<void(std::shared_ptr<engine::Texture>)> OnPicture;
  std::function<void(const std::string&)> OnName;
  std::shared_ptr<engine::Texture> Picture;
  std::string Name;
};

class UILeaderboardSlot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UILeaderboardSlot")

  engine::Ref<engine::ui::Text> Rank;
  engine::Ref<engine::ui::RawImage> ProfilePic;
  engine::Ref<engine::ui::Text> UserName;
  engine::Ref<engine::ui::Text> Time;
  engine::Ref<engine::ui::Button> ProfileButton;
  engine::Ref<engine::ui::Button> DownloadButton;
  engine::Ref<engine::ui::Image> DownloadIcon;
  // Sprite references (see engine/ui/Sprite.h) of the download icon's four looks.
  std::string DownloadSprite;
  std::string DownloadingSprite;
  std::string DownloadFailSprite;
  std::string DownloadedSprite;
  SteamUserRecord SteamUser;

  void SetDownloaded(bool downloaded);

  void Visit(engine::FieldVisitor& v) override;

 private:
  [[maybe_unused]] Gameplay::Managers::TimeAttackManager* timeAttackManager_ = nullptr;
};

}  // namespace Varnholt::Strideon::UI
