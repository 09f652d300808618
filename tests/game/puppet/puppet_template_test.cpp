#include <gtest/gtest.h>

#include "engine/serial/Assets.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class PuppetTemplateTest : public test::EngineFixture {};

// The committed template is what the authoring command makes of the committed description.
TEST_F(PuppetTemplateTest, IsUpToDateWithItsDescription) {
  auto authored = Varnholt::Strideon::Authoring::AuthorTemplate(Assets::Path("puppet/Puppet.skeleton.json"));
  EXPECT_EQ(authored.name, "Puppet");
  EXPECT_EQ(authored.json + "\n", Assets::ReadText(Assets::TemplatePath("Puppet")))
      << "run build/author_puppet and commit assets/templates/Puppet.json";
}
