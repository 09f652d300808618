#pragma once
// The scene "Game" loaded headless on a fresh save system (SaveFixture): the menu's
// slot list reads the test's data folder; lookups of its objects and buttons by name.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/Clock.h"
#include "game/ui/menu/MenuPlayStart.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {

class GameSceneFixture : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Varnholt::Strideon::UI::MenuSaveSelect::ResetForTests();
    const std::string data = DataDir();
    Varnholt::Strideon::UI::MenuSaveSelect::PersistentDataPath = [data] { return data; };
  }
  void TearDown() override {
    Varnholt::Strideon::UI::MenuSaveSelect::ResetForTests();
    Varnholt::Strideon::UI::MenuPlayStart::SkipMenu = false;
    SaveFixture::TearDown();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
  }
  // Loads the scene and runs its start-up and the slot list's first fill.
  void LoadGame() {
    SceneManager::LoadScene("Game");
    Frames(5);
    Settle();
    Frames(1);
  }
  static GameObject* Named(const std::string& name) {
    for (auto& go : SceneManager::AllObjects())
      if (go->Name() == name) return go.get();
    return nullptr;
  }
  static ui::Button* ButtonIn(GameObject* root, const std::string& name) {
    for (auto* b : root->GetComponentsInChildren<ui::Button>(true))
      if (b->GetGameObject().Name() == name) return b;
    return nullptr;
  }
};

}  // namespace engine::test
