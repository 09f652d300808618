// A file's text read straight into entries, as scenes and templates load, builds the
// same objects, and fails with the same message, as the text parsed into a JSON tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SceneDocumentTest : public test::EngineFixture {
 protected:
  // What `text` builds, written out again, or the error it ends in.
  std::string Outcome(const std::string& text, const std::string& file, bool throughTree) {
    std::string out;
    try {
      auto roots = throughTree ? SceneFile::Build(SceneFile::Parse(text, file), file, SceneManager::ActiveScene())
                               : SceneFile::Load(text, file, SceneManager::ActiveScene());
      // Materials made while the objects wake are named by a running count.
      out = std::regex_replace(SceneFile::Write(roots).dump(1), std::regex("runtime:[0-9]+"), "runtime:");
    } catch (const Error& e) {
      out = std::string("error: ") + e.what();
    }
    Engine::Get().Reset();
    return out;
  }
};

}  // namespace

TEST_F(SceneDocumentTest, EveryCommittedSceneAndTemplateBuildsTheSameEitherWay) {
  int files = 0;
  for (const char* folder : {"scenes", "templates"}) {
    const std::filesystem::path root = std::filesystem::path(Assets::Path("scenes")).parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Assets::Path(folder))) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".json" || name == "build.json") continue;
      const std::string rel = std::filesystem::relative(entry.path(), root).string();
      const std::string text = Assets::ReadText(rel);
      const std::string loaded = Outcome(text, rel, false);
      EXPECT_EQ(loaded.rfind("error", 0), std::string::npos) << rel << ": " << loaded.substr(0, 300);
      EXPECT_EQ(loaded, Outcome(text, rel, true)) << rel;
      ++files;
    }
  }
  EXPECT_GE(files, 8);
}

TEST_F(SceneDocumentTest, OddDocumentsReadTheSameEitherWay) {
  const char* cases[] = {
      // A member given twice: the last one holds.
      R"({"objects": [{"name": "A", "name": "B", "position": [1, 2, 3], "position": [4, 5, 6]}]})",
      R"({"objects": [{"name": "A", "children": [{"name": "B"}], "children": [{"name": "C"}, {"name": "D"}]}]})",
      R"({"objects": [{"name": "A", "components": 5, "components": [{"type": "BoxCollider"}]}]})",
      R"({"objects": [{"name": "A", "children": [{"name": "B"}], "children": 5}]})",
      R"({"objects": [{"name": "A"}], "objects": [{"name": "B"}]})",
      R"({"objects": [{"name": "A"}], "objects": {"name": "B"}})",
      // Members beside the list, and values of every kind in places no scene uses.
      R"({"version": [1, {"x": null}], "objects": [{"name": "A", "active": false, "layer": 3.0}], "note": "x"})",
      R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"Size": [1, 2, 3],
          "Center": {"x": 1, "y": 2, "z": 3}}}]}]})",
      // Texts the fast tokenizer leaves to the JSON library: a byte-order mark, numbers
      // beyond 64 bits or a double's range; and numbers of every class.
      "\xEF\xBB\xBF" R"({"objects": [{"name": "A"}]})",
      R"({"objects": [{"name": "A", "layer": 18446744073709551616}]})",
      R"({"objects": [{"name": "A", "layer": -9223372036854775809}]})",
      R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
      R"({"objects": [{"name": "A", "layer": -0, "position": [-0.0, 1.5e-3, 18446744073709551615]}]})",
      R"({"objects": [{"name": "A\u00e9\ud83d\ude00\n", "id": 9223372036854775807}]})",
      // Faults: the first unknown member by name, entries of the wrong kind, the wrong tops.
      R"({"objects": [{"zeta": 1, "name": "A", "alpha": {"deep": [1]}}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "zz": 1, "aa": [2]}]}]})",
      R"({"objects": [[1, 2], {"name": "A"}]})",
      R"({"objects": [{"name": "A", "components": [null]}]})",
      R"({"objects": [{"name": ["A"]}]})",
      R"({"objects": [{"name": "A", "rotation": {"x": 0}}]})",
      R"({"objects": 3})",
      R"([{"objects": []}])",
      R"("objects")",
      R"({"objects": [{"name": "A"}]} trailing)",
  };
  for (const char* text : cases) EXPECT_EQ(Outcome(text, "odd.json", false), Outcome(text, "odd.json", true)) << text;
}
