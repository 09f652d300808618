// Authoring command: writes the scene "Game".
//
//   build/author_game [--description FILE] [--out FILE]
//
// Until the game screen exists the scene holds a playable run of the puppet described
// by FILE (default assets/puppet/Puppet.skeleton.json): the test scene's content with a
// loading indicator, and the task list, whose templates it writes to
// assets/templates/tasks/. Default output: assets/scenes/Game.json. The settings page
// goes into the scene too (hidden, its settings applied at start), and beside it the
// page's template (assets/templates/SettingsPage.json) and its test scene
// (assets/scenes/SettingsTest.json).
#include <cstdio>
#include <exception>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"
#include "game/modes/authoring/DesktopAuthoring.h"
#include "game/modes/authoring/TimeAttackAuthoring.h"
#include "game/persistence/authoring/SettingsAuthoring.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/tasks/authoring/EndlessAuthoring.h"
#include "game/tasks/authoring/TaskAuthoring.h"
#include "game/ui/authoring/MainMenuAuthoring.h"

namespace {

void Usage() {
  std::printf(
      "usage: author_game [--description FILE] [--out FILE]\n"
      "  Writes the scene \"Game\" (default assets/scenes/Game.json): a playable run of the\n"
      "  puppet described by FILE (default assets/puppet/Puppet.skeleton.json).\n");
}

// The settings page's files, and the page added to the game scene's text.
std::string WithSettingsPage(const std::string& gameScene, const std::string& description) {
  namespace A = Varnholt::Strideon::Authoring;
  const std::string page = engine::Assets::Path("templates/SettingsPage.json");
  A::WriteAuthoredFile(page, A::AuthorSettingsPageTemplate());
  std::printf("author_game: wrote %s\n", page.c_str());
  const std::string test = engine::Assets::Path(engine::Assets::ScenePath("SettingsTest"));
  A::WriteAuthoredFile(test, A::AuthorSettingsTestScene(description));
  std::printf("author_game: wrote %s\n", test.c_str());
  return A::AddSettingsPageToGame(gameScene);
}

// The ghost template beside the scene (the ghost in the scene is built as it is).
void WriteGhostTemplate(const std::string& description) {
  const std::string file = engine::Assets::Path(engine::Assets::TemplatePath("Ghost"));
  Varnholt::Strideon::Authoring::WriteAuthoredFile(file, Varnholt::Strideon::Authoring::AuthorGhostTemplate(description));
  std::printf("author_game: wrote %s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string description = engine::Assets::Path("puppet/Puppet.skeleton.json");
  std::string out = engine::Assets::Path(engine::Assets::ScenePath("Game"));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--description" || a == "--out") && i + 1 < argc) {
      (a == "--description" ? description : out) = argv[++i];
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "author_game: unknown argument '%s'\n", a.c_str());
      Usage();
      return 2;
    }
  }
  try {
    engine::Engine::Get().SetHeadless(true);
    Varnholt::Strideon::Authoring::WriteAuthoredFile(
        out, Varnholt::Strideon::Authoring::AddTimeAttackToGame(
                 Varnholt::Strideon::Authoring::AddGameScreenToGame(Varnholt::Strideon::Authoring::AddMainMenuToGame(
                     WithSettingsPage(Varnholt::Strideon::Authoring::AuthorGameScene(description), description),
                     description)),
                 description));
    std::printf("author_game: wrote %s\n", out.c_str());
    WriteGhostTemplate(description);
    // The task templates beside the scene's assets.
    for (const auto& [name, text] : Varnholt::Strideon::Authoring::AuthorTaskTemplates()) {
      const std::string file = engine::Assets::Path("templates/tasks/" + name + ".json");
      Varnholt::Strideon::Authoring::WriteAuthoredFile(file, text);
      std::printf("author_game: wrote %s\n", file.c_str());
    }
    // The endless levels: their track pieces and the endless entry's template.
    for (const auto& [name, text] : Varnholt::Strideon::Authoring::AuthorPieceTemplates()) {
      const std::string file = engine::Assets::Path("templates/pieces/" + name + ".json");
      Varnholt::Strideon::Authoring::WriteAuthoredFile(file, text);
      std::printf("author_game: wrote %s\n", file.c_str());
    }
    {
      const std::string file = engine::Assets::Path(std::string("templates/tasks/") +
                                                    Varnholt::Strideon::Authoring::kEndlessTemplate + ".json");
      Varnholt::Strideon::Authoring::WriteAuthoredFile(file, Varnholt::Strideon::Authoring::AuthorEndlessTemplate());
      std::printf("author_game: wrote %s\n", file.c_str());
    }
    engine::Engine::Get().Reset();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_game: %s\n", e.what());
    return 1;
  }
}
