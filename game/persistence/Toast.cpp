/*
 * Builds a new object tree for a message and lets a timed routine destroy it. One shared state
 * record refers to the current tree and its text, and keeps the history. Show removes the previous
 * notice before building the next, so the state never has to track two.
 */
#include "game/persistence/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::Resources::Scripts {
namespace {

struct State {
  engine::Ref<engine::GameObject> showing;
  engine::Ref<engine::ui::Text> text;
  std::vector<std::string> history;
};

// Built on first use, so it is ready whichever code calls first.
State& S() {
  static State s;
  return s;
}

engine::Routine RemoveAfter(engine::GameObject* go, float seconds) {
  // Real seconds, so a paused or slowed game does not hold the notice up.
  co_await engine::WaitRealSeconds{seconds};
  engine::Destroy(go);
}

}  // namespace

void Toast::Show(const std::string& message) {
  State& s = S();
  s.history.push_back(message);
  engine::Log::Info("toast: " + message);
  // Removed at once and not deferred, so the old and new notices do not overlap.
  if (engine::GameObject* old = s.showing.Get()) engine::DestroyImmediate(old);

  engine::GameObject* root = engine::GameObject::Create("Toast");
  engine::DontDestroyOnLoad(root);
  engine::ui::RectTransform& canvasRt = engine::ui::RectTransform::Ensure(*root);
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  canvas->SortingOrder = 32000;
  // The 900-unit panel on a 1280 x 720 layout that stays whole at any aspect (a portrait
  // screen's canvas was 720 units wide and cut the panel's ends off).
  auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
  scaler->MatchWidthOrHeight = 0.5f;
  scaler->Match = engine::ui::ScreenMatchMode::Expand;
  canvasRt.SetSizeDelta({1280, 720});

  engine::ui::RectTransform& panel = engine::ui::RectTransform::Create("Panel", &canvasRt);
  // Anchor and pivot are both bottom centre, so the panel spans 60 to 108 units above the canvas's
  // lower edge.
  panel.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f}, false);
  panel.SetPivot({0.5f, 0.0f});
  panel.SetAnchoredPosition({0, 60});
  panel.SetSizeDelta({900, 48});
  auto* bg = panel.GetGameObject().AddComponent<engine::ui::Image>();
  bg->SetColor({0.08f, 0.08f, 0.1f, 0.85f});
  bg->RaycastTarget = false;

  engine::ui::RectTransform& label = engine::ui::RectTransform::Create("Text", &panel);
  label.SetAnchors({0, 0}, {1, 1}, false);
  // With stretched anchors the size is relative to the panel: 900 - 24 = 876 units wide.
  label.SetSizeDelta({-24, 0});
  auto* text = label.GetGameObject().AddComponent<engine::ui::Text>();
  // Markup characters in a message appear as typed.
  text->SetRichText(false);
  text->SetFontSize(20);
  text->SetColor({1, 1, 1, 1});
  text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text->RaycastTarget = false;
  text->SetText(message);

  s.showing = root;
  s.text = text;
  text->StartRoutine(RemoveAfter(root, kSeconds));
}

// The reference reads as null once the object is destroyed, so RemoveAfter need not reset the
// state.
bool Toast::Showing() { return S().showing.Get() != nullptr; }

std::string Toast::Current() {
  engine::ui::Text* t = S().text.Get();
  return t && Showing() ? t->GetText() : std::string();
}

const std::vector<std::string>& Toast::History() { return S().history; }

// Forgets a showing notice without destroying it; its own routine still does that.
void Toast::ClearForTests() {
  State& s = S();
  s.history.clear();
  s.showing = nullptr;
  s.text = nullptr;
}

}  // namespace Varnholt::Strideon::Resources::Scripts
