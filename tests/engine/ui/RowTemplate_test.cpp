#include <gtest/gtest.h>

#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

class RowTemplateTest : public engine::test::EngineFixture {};

// An inactive row under the list: each copy's button talks to the copy's own
// label, the shared status line stays shared, and the list lays the rows out.
TEST_F(RowTemplateTest, CopiesRemapTheirOwnReferencesAndJoinTheLayout) {
  RectTransform& list = RectTransform::Create("List");
  list.SetPivot({0.5f, 1});
  list.SetSizeDelta({200, 400});
  auto* column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->ChildForceExpandHeight = false;
  Text* status = RectTransform::Create("Status").GetGameObject().AddComponent<Text>();

  RectTransform& row = RectTransform::Create("Row", &list);
  row.GetGameObject().AddComponent<Image>();
  row.GetGameObject().AddComponent<LayoutElement>()->Preferred[1] = 30;
  auto* button = row.GetGameObject().AddComponent<Button>();
  Text* label = RectTransform::Create("Label", &row).GetGameObject().AddComponent<Text>();
  button->OnClick.Persistent.push_back({Ref<Component>(label), "SetText", 5, false, 0, 0, "pressed"});
  button->OnClick.Persistent.push_back({Ref<Component>(status), "SetText", 5, false, 0, 0, "a row was pressed"});
  row.GetGameObject().SetActive(false);

  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) {
    GameObject* r = Templates::Instantiate(row.GetGameObject(), &list);
    r->SetActive(true);
    rows.push_back(r);
  }
  rows[1]->GetComponent<Button>()->Press();
  EXPECT_EQ(rows[1]->GetComponentInChildren<Text>()->GetText(), "pressed");
  EXPECT_EQ(rows[0]->GetComponentInChildren<Text>()->GetText(), "");
  EXPECT_EQ(label->GetText(), "");  // the template's own label is untouched
  EXPECT_EQ(status->GetText(), "a row was pressed");
  LayoutRebuilder::RebuildPending();
  // The template is inactive and takes no room: the copies stack from the top.
  for (int i = 0; i < 3; ++i) {
    auto& rt = static_cast<RectTransform&>(rows[i]->GetTransform());
    EXPECT_NEAR(rt.WorldCorners()[1].y - list.Position().y, -30.0f * i, 1e-3f);
    EXPECT_NEAR(rt.GetRect().width, 200, 1e-3f);
  }
}

}  // namespace
}  // namespace engine::ui
