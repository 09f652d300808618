#pragma once
// The games service's leaderboard screen on the desktop: a modal panel over everything
// that lists one board as the UI kit's leaderboard rows, best first — rank, name and
// score (times as m:ss.fff, counts whole), the local player's row marked. While it is
// open the game clock stands and the game's input is held (ModalHold); Escape, the pad's
// east button or its close button shuts it. "Sign out" signs the player out of the
// service (the silent sign-in then fails until the prompt is answered yes) and shuts it.
//
// While enabled it is the service's screen (GamesService::LeaderboardScreen). The rows
// come from the service's LoadScores on the main thread; an answer for a board no longer
// shown, or after the panel was shut, is dropped. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/persistence/Leaderboards.h"
#include "game/ui/menu/ModalHold.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace Varnholt::Strideon::UI {

class UILeaderboardSlot;

class LeaderboardPanel : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("LeaderboardPanel")

  static constexpr const char* kYouSuffix = " (you)";
  static constexpr const char* kEmptyText = "No scores yet";

  // The modal panel (the dimmed layer and its frame), hidden while shut.
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::ui::Text> Title;
  engine::Ref<engine::ui::Text> EmptyText;
  engine::Ref<engine::Transform> RowParent;
  // The row every entry copies (kept inactive).
  engine::Ref<UILeaderboardSlot> RowPrefab;
  engine::Ref<engine::ui::Button> CloseButton;
  engine::Ref<engine::ui::Button> SignOutButton;
  // The colour of the local player's row.
  engine::Vec4 LocalPlayerColor{0.2f, 0.42f, 0.3f, 1};

  // Shows `board` (its declared title; its rows once the service has them).
  void Open(const std::string& board);
  void Close();
  bool IsOpen() const { return hold_.Held(); }
  const std::string& Board() const { return board_; }
  // Replaces the rows with `scores` (best first) of `board`.
  void Fill(const IO::LeaderboardBoard& board, const std::vector<IO::LeaderboardScore>& scores,
            const std::string& localPlayer);

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SignOut();
  void ClearRows();

  ModalHold hold_;
  std::string board_;
  uint64_t request_ = 0;
};

}  // namespace Varnholt::Strideon::UI
