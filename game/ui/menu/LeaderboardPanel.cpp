/*
 * Fetches one board's scores from the games service and lays them out as rows copied from a
 * template. OnEnable installs a callback that reaches the panel through gInstalled, so a call to
 * it opens whichever panel is installed at that moment. Open and Close both raise request_, and
 * the score callback compares its own number with it before Fill may replace the rows. hold_
 * doubles as the open state, which Update and the score callback read through IsOpen.
 */
#include "game/ui/menu/LeaderboardPanel.h"
#include "engine/serial/FieldVisitor.h"

#include "engine/input/KeyState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/persistence/GamesService.h"
#include "game/ui/rows/LiteralText.h"
#include "game/ui/rows/UILeaderboardSlot.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::LeaderboardPanel, "LeaderboardPanel");

namespace Varnholt::Strideon::UI {

namespace {
// The panel that is the service's screen now (the last enabled).
LeaderboardPanel* gInstalled = nullptr;
}  // namespace

void LeaderboardPanel::Visit(engine::FieldVisitor& v) {
  v.Field("Panel", Panel);
  v.Field("Title", Title);
  v.Field("EmptyText", EmptyText);
  v.Field("RowParent", RowParent);
  v.Field("RowPrefab", RowPrefab);
  v.Field("CloseButton", CloseButton);
  v.Field("SignOutButton", SignOutButton);
  v.Field("LocalPlayerColor", LocalPlayerColor);
}

void LeaderboardPanel::Awake() {
  if (auto* b = CloseButton.Get()) b->OnClick.AddListener(this, &LeaderboardPanel::Close);
  if (auto* b = SignOutButton.Get()) b->OnClick.AddListener(this, &LeaderboardPanel::SignOut);
}

void LeaderboardPanel::OnEnable() {
  gInstalled = this;
  IO::GamesService::LeaderboardScreen = [](const std::string& board) {
    if (gInstalled) gInstalled->Open(board);
  };
}

void LeaderboardPanel::OnDisable() {
  Close();
  // A panel that a later one has replaced leaves the callback alone; clearing it here would unhook
  // the panel now installed.
  if (gInstalled == this) {
    gInstalled = nullptr;
    IO::GamesService::LeaderboardScreen = nullptr;
  }
}

void LeaderboardPanel::Open(const std::string& board) {
  board_ = board;
  // Numbers this opening. If board A is opened as request 1 and board B as request 2 before A's
  // scores arrive, A's answer finds request_ at 2 and is dropped.
  const uint64_t request = ++request_;
  hold_.Hold();
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
  const IO::LeaderboardBoard* declared = IO::Leaderboards::Find(board);
  SetLiteralText(Title.Get(), declared ? declared->Title : board);
  ClearRows();
  if (engine::ui::Text* empty = EmptyText.Get()) empty->SetText("");
  auto service = IO::GamesService::Current();
  // Without a service the panel stays open with its title, no rows and a blank empty text.
  if (!service) return;
  // The answer may come after the panel is gone, so the callback holds a reference it can test,
  // and its own copies of the board id and player id.
  engine::Ref<LeaderboardPanel> self(this);
  const std::string player = service->PlayerId();
  service->LoadScores(board, [self, request, board, player](std::vector<IO::LeaderboardScore> scores) {
    LeaderboardPanel* p = self.Get();
    if (!p || !p->IsOpen() || p->request_ != request) return;
    // The board is looked up again when the answer comes; an undeclared one is passed on with only
    // its Id set.
    IO::LeaderboardBoard shown;
    if (const IO::LeaderboardBoard* d = IO::Leaderboards::Find(board)) shown = *d;
    else shown.Id = board;
    p->Fill(shown, scores, player);
  });
}

void LeaderboardPanel::Close() {
  // Makes any answer still under way stale, even when the same board is opened again before it
  // arrives.
  ++request_;
  if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
  hold_.Release();
}

void LeaderboardPanel::SignOut() {
  if (auto service = IO::GamesService::Current()) service->SignOut();
  Close();
}

void LeaderboardPanel::Update() {
  if (!IsOpen()) return;
  if (engine::KeyWentDown("<Keyboard>/escape") || engine::KeyWentDown("<Gamepad>/buttonEast")) Close();
}

void LeaderboardPanel::ClearRows() {
  engine::Transform* parent = RowParent.Get();
  if (!parent) return;
  const UILeaderboardSlot* prefab = RowPrefab.Get();
  // A copy of the child list, so that destroying children does not disturb the list being walked.
  const std::vector<engine::Transform*> children = parent->Children();
  for (engine::Transform* child : children) {
    engine::GameObject& go = child->GetGameObject();
    // The template may itself lie under RowParent; destroying it would leave Fill nothing to copy.
    if (prefab && &go == &prefab->GetGameObject()) continue;
    if (go.GetComponent<UILeaderboardSlot>()) engine::DestroyImmediate(&go);
  }
}

void LeaderboardPanel::Fill(const IO::LeaderboardBoard& board, const std::vector<IO::LeaderboardScore>& scores,
                            const std::string& localPlayer) {
  ClearRows();
  if (engine::ui::Text* empty = EmptyText.Get()) empty->SetText(scores.empty() ? kEmptyText : "");
  UILeaderboardSlot* prefab = RowPrefab.Get();
  engine::Transform* parent = RowParent.Get();
  if (!prefab || !parent) return;
  int rank = 0;
  for (const IO::LeaderboardScore& s : scores) {
    // Ranks count positions, not distinct scores: two tied leaders are shown as 1 and 2.
    ++rank;
    engine::GameObject* copy = engine::Templates::Instantiate(prefab->GetGameObject(), parent);
    copy->SetActive(true);
    auto* row = copy->GetComponent<UILeaderboardSlot>();
    if (!row) continue;
    // With an empty player id no row is marked, not even one whose own Player is empty.
    const bool local = !localPlayer.empty() && s.Player == localPlayer;
    if (auto* t = row->Rank.Get()) t->SetText(std::to_string(rank));
    SetLiteralText(row->UserName.Get(), s.Name + (local ? kYouSuffix : ""));
    if (auto* t = row->Time.Get()) t->SetText(IO::Leaderboards::FormatScore(board, s.Score));
    // Nothing is offered to download here.
    if (auto* b = row->DownloadButton.Get()) b->GetGameObject().SetActive(false);
    if (local)
      if (auto* frame = copy->GetComponent<engine::ui::Image>()) frame->SetColor(LocalPlayerColor);
  }
}

}  // namespace Varnholt::Strideon::UI
