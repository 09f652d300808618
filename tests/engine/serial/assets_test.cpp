// The assets folder: found beside the executable or named by STRIDEON_ASSETS, and every
// asset path, scene name and template name kept inside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Font.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of its statement, so the text is on disk before a test
// loads the file.
void Touch(const fs::path& file, const std::string& text = "{}") {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Only an engine Error is turned into text; another exception type passes through and fails the
// test. The fallback text contains none of the phrases the tests search for, so a call that
// wrongly succeeds is caught too.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

class AssetsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The root lies two levels below the temporary folder, so "../secret.json" and
    // "../../game/secret.json" both reach a file that really exists, and a refusal can't be
    // mistaken for a missing file.
    root = TempDir() / "game" / "assets";
    fs::create_directories(root / "scenes");
    Assets::SetRoot(root.string());
    // A valid scene, template and material that lie outside the assets folder.
    Touch(TempDir() / "game" / "secret.json", R"({"objects": [{"id": 1, "name": "Outside"}]})");
    RenderAssets::Clear();
  }
  void TearDown() override {
    RenderAssets::Clear();
    EngineFixture::TearDown();
  }
  fs::path root;
};

TEST_F(AssetsTest, TheLookupUsesTheEnvironmentOrTheExecutablesOwnFolders) {
  const fs::path beside = TempDir() / "beside", above = TempDir() / "above", bare = TempDir() / "bare";
  fs::create_directories(beside / "assets/scenes");
  fs::create_directories(above / "assets/scenes");
  fs::create_directories(above / "build");
  fs::create_directories(bare / "build");
  fs::create_directories(bare / "assets");  // no scenes/ in it: not an assets folder
  // Three ways to a folder: assets/ in the given folder itself, assets/ in its parent (above/build
  // finds above/assets), and the folder named by the second argument.
  EXPECT_EQ(Assets::Find(beside, nullptr), beside / "assets");
  EXPECT_EQ(Assets::Find(above / "build", nullptr), above / "assets");
  EXPECT_EQ(Assets::Find(bare / "build", (beside / "assets").c_str()), beside / "assets");
  // An empty variable counts as unset, just like a null one.
  for (const char* unset : {static_cast<const char*>(nullptr), ""})
    EXPECT_NE(ErrorOf([&] { Assets::Find(bare / "build", unset); }).find("no assets folder beside " + (bare / "build").string()),
              std::string::npos);
  // A named folder without scenes/ is an error even though beside/assets would have served: there
  // is no falling back from a bad name.
  EXPECT_NE(ErrorOf([&] { Assets::Find(beside, (bare / "assets").c_str()); }).find("STRIDEON_ASSETS names"),
            std::string::npos);
}

TEST_F(AssetsTest, PathsStayInsideTheAssetsFolder) {
  fs::create_directory_symlink(TempDir() / "game", root / "linked");  // a folder of links that points out
  // None of these files exist, so Path judges the name alone. For the absolute entry, root /
  // inside yields that entry unchanged, since an absolute right side replaces the left.
  for (const std::string& inside : std::vector<std::string>{"scenes/Game.json", "materials/../scenes/x.json", "./a", (root / "b").string()})
    EXPECT_EQ(Assets::Path(inside), (root / inside).lexically_normal().string()) << inside;
  // The NUL case passes its length, because a plain literal would end at "a". "linked/secret.json"
  // has no ".." and looks inside as text; only following the link shows that it leads out.
  for (const std::string& outside : std::vector<std::string>{
           "../secret.json", "scenes/../../secret.json", "/etc/passwd", (root.parent_path() / "secret.json").string(),
        (root.string() + "/../secret.json"), std::string("a\0b", 3), "linked/secret.json"}) {
    EXPECT_NE(ErrorOf([&] { Assets::Path(outside); }).find("leaves the assets folder"), std::string::npos) << outside;
    // Exists throws instead of returning false, so a path outside gives the same answer whether or
    // not a file is there.
    EXPECT_THROW(Assets::Exists(outside), Error) << outside;
    EXPECT_THROW(Assets::ReadText(outside), Error) << outside;
  }
}

TEST_F(AssetsTest, ScenesAndTemplatesAreNamedByTheirFileOnly) {
  Touch(root / "scenes/Inside.json", R"({"objects": [{"id": 1, "name": "Inside"}]})");
  ASSERT_EQ(SceneManager::LoadScene("Inside")->Roots().size(), 1u);
  // "sub/Inside" would stay within the assets folder but is still refused: a name may not hold a
  // separator of either kind.
  for (const std::string name : {"../secret", "../../game/secret", "sub/Inside", "..", ".", "", "a\\b", "\n"}) {
    const std::string scene = ErrorOf([&] { SceneManager::LoadScene(name); });
    EXPECT_NE(scene.find("a scene is named by its file in assets/scenes/"), std::string::npos) << name << ": " << scene;
    // The name "\n" must not reach the message as a raw line break, so the error stays on one
    // line.
    EXPECT_EQ(scene.find('\n'), std::string::npos) << scene;
    const std::string tmpl = ErrorOf([&] { Templates::Instantiate(name); });
    EXPECT_NE(tmpl.find("a template is named by its file in assets/templates/"), std::string::npos) << name << ": " << tmpl;
    EXPECT_FALSE(Assets::IsPlainName(name)) << name;
  }
  // The refused loads leave the scene loaded at the start active, with its single root.
  ASSERT_EQ(SceneManager::ActiveScene()->Roots().size(), 1u);
  EXPECT_EQ(SceneManager::ActiveScene()->Roots()[0]->Name(), "Inside");
}

// Mesh, material, texture, shader and font names inside scene files are asset paths.
TEST_F(AssetsTest, RenderAndFontAssetsOutsideTheFolderAreRefused) {
  const std::function<void()> loads[] = {
      [] { RenderAssets::GetMesh("../secret.json"); },
      [] { RenderAssets::GetMaterial("../secret.json"); },
      [] { RenderAssets::GetTexture("../secret.json"); },
      [] { RenderAssets::GetShader("../secret.json"); },
      [] { Font::Load("../secret.json"); },
  };
  for (const auto& load : loads) EXPECT_NE(ErrorOf(load).find("leaves the assets folder"), std::string::npos) << ErrorOf(load);

  // The same names in a scene file: the load fails naming the file and the object.
  for (const char* field : {R"("Mesh": "../secret.json")", R"("Materials": ["../../game/secret.json"])"}) {
    // Each pass overwrites Climb.json with one field spliced into the component, so the mesh and
    // the material list are tested apart.
    Touch(root / "scenes/Climb.json", std::string(R"({"objects": [{"id": 1, "name": "Box", "components": [)"
                                                  R"({"type": "MeshRenderer", "fields": {)") + field + "}}]}]}");
    const std::string error = ErrorOf([] { SceneManager::LoadScene("Climb"); });
    EXPECT_NE(error.find("leaves the assets folder"), std::string::npos) << error;
    EXPECT_NE(error.find("Climb.json"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
