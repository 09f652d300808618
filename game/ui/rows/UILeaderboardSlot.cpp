/*
 * Binds the leaderboard row's widgets and sprite references for the field visitor, and switches
 * its download control between the usable and the finished look.
 */
#include "game/ui/rows/UILeaderboardSlot.h"

#include "engine/core/Log.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UILeaderboardSlot, "UILeaderboardSlot");

namespace Varnholt::Strideon::UI {

void UILeaderboardSlot::Visit(engine::FieldVisitor& v) {
  v.Field("Rank", Rank);
  v.Field("ProfilePic", ProfilePic);
  v.Field("UserName", UserName);
  v.Field("Time", Time);
  v.Field("ProfileButton", ProfileButton);
  v.Field("DownloadButton", DownloadButton);
  v.Field("DownloadIcon", DownloadIcon);
  v.Field("DownloadSprite", DownloadSprite);
  v.Field("DownloadingSprite", DownloadingSprite);
  v.Field("DownloadFailSprite", DownloadFailSprite);
  v.Field("DownloadedSprite", DownloadedSprite);
}

void UILeaderboardSlot::SetDownloaded(bool downloaded) {
  // Set before the icon is looked at, so the button follows the state even when the icon or its
  // sprite is missing.
  if (DownloadButton) DownloadButton->SetInteractable(!downloaded);
  if (!DownloadIcon) return;
  const std::string& look = downloaded ? DownloadedSprite : DownloadSprite;
  if (look.empty()) return;
  // A sprite that fails to load is logged, and the button keeps its new state.
  try {
    DownloadIcon->SetSprite(look);
  } catch (const std::exception& e) {
    engine::Log::Error("leaderboard row: " + std::string(e.what()));
  }
}

}  // namespace Varnholt::Strideon::UI
