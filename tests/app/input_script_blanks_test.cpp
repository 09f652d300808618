// Lines of blanks the trim does not know (a vertical tab, a form feed) are empty lines,
// not a command with no words: the fuzzer's first find in the input-script parser.
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace strideon::app {

TEST(InputScriptBlanks, LinesOfOtherBlanksAreSkipped) {
  const char* cases[] = {"\v", "\f # comment", " \v\f \t", "\v\n0.5 <Keyboard>/space 1\n\f"};
  for (const char* text : cases) {
    InputScript s = InputScript::Parse(text, "blank.txt");
    EXPECT_LE(s.Events().size(), 1u) << text;
  }
  EXPECT_EQ(InputScript::Parse(cases[3], "blank.txt").Events().at(0).line, 2);
}

}  // namespace strideon::app
