// Parsing the command line: lengths of a run and the flags that go together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace strideon::app {
namespace {

// The outcome of one parse: options matter where ok is true, error where it is false.
struct Parsed {
  bool ok;
  Options options;
  std::string error;
};

// Puts the program name in slot 0, as a real argv has it, so the flags under test start at index
// 1. The arguments are taken by value because the parser gets writable char pointers into them.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "strideon");
  std::vector<char*> argv;
  // Pointers are collected only after the insert above, which moves the strings and would leave
  // earlier pointers dangling.
  for (auto& a : args) argv.push_back(a.data());
  // Value-initialised, so that options the command line does not name hold their defaults when a
  // test reads them.
  Parsed p{};
  p.ok = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
  return p;
}

// Both limits are inclusive and describe the same day: 86400 seconds at 60 frames a second are
// 5184000 frames. The table of bad lines holds the values just beyond, 5184001 and 86400.5.
TEST(CommandLineParse, RunLengthsUpToADay) {
  Parsed frames = Parse({"--headless", "--frames", "5184000"});
  ASSERT_TRUE(frames.ok) << frames.error;
  EXPECT_EQ(frames.options.frames, 5184000);
  Parsed seconds = Parse({"--headless", "--seconds", "86400"});
  ASSERT_TRUE(seconds.ok) << seconds.error;
  // Exact comparison is sound here, since 86400 and 0.5 both have exact binary forms.
  EXPECT_EQ(seconds.options.seconds, 86400.0);
  Parsed zero = Parse({"--headless", "--seconds", "0.5"});
  ASSERT_TRUE(zero.ok) << zero.error;
  EXPECT_EQ(zero.options.seconds, 0.5);
  EXPECT_TRUE(Parse({"--headless", "--seconds", "1e-320"}).ok);  // too small for a double: as good as 0
  EXPECT_TRUE(Parse({"--frames", "10"}).ok);  // a window run may stop by itself too
  EXPECT_TRUE(Parse({}).ok);                  // a window run until it is closed
  // Asking for help lifts the rule that a headless run must have a length.
  EXPECT_TRUE(Parse({"--headless", "--help"}).ok);
}

// A headless run is otherwise refused without --frames or --seconds; naming an endless level is
// enough to lift that. The second parse takes the highest level allowed, and 1000001 is refused in
// the table below.
TEST(CommandLineParse, AnEndlessLevelNeedsNoRunLength) {
  Parsed p = Parse({"--headless", "--endless", "20"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.endless, 20);
  EXPECT_EQ(Parse({"--headless", "--endless", "1000000"}).options.endless, 1000000);
}

// Headless time attack ends by itself, except at the single variant's level list.
TEST(CommandLineParse, TimeAttackVariantsAndTheirRunLengths) {
  for (const char* variant : {"aggregate", "endless"}) {
    Parsed p = Parse({"--headless", "--time-attack", variant});
    ASSERT_TRUE(p.ok) << variant << ": " << p.error;
    EXPECT_EQ(p.options.timeAttack, variant);
  }
  // --endless goes together with this variant only, where it picks the level; with single or
  // aggregate the table expects an error.
  Parsed level = Parse({"--headless", "--time-attack", "endless", "--endless", "7"});
  ASSERT_TRUE(level.ok) << level.error;
  EXPECT_EQ(level.options.endless, 7);
  // Naming a task skips the level list, so this run needs no length. The same line without --task
  // is the last row of the table.
  Parsed single = Parse({"--headless", "--time-attack", "single", "--task", "T03_BumperRun"});
  ASSERT_TRUE(single.ok) << single.error;
  EXPECT_EQ(single.options.task, "T03_BumperRun");
  EXPECT_TRUE(Parse({"--time-attack", "single"}).ok) << "a window shows the level list";
  // With a length given, even the headless level list is accepted, as the run then stops by
  // itself.
  EXPECT_TRUE(Parse({"--headless", "--time-attack", "single", "--seconds", "5"}).ok);
}

// One refused command line and a fragment its message must contain. Rows may give just the telling
// part, such as the quoted value, when another row already checks the full wording.
struct BadLine {
  std::vector<std::string> args;
  const char* error;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, FailWithOneLine) {
  Parsed p = Parse(GetParam().args);
  EXPECT_FALSE(p.ok);
  EXPECT_NE(p.error.find(GetParam().error), std::string::npos) << p.error;
  // A message must stay on one line even when the argument it quotes has a line break, which is
  // why one row expects the break written out as \x0a.
  EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
}

// Number rows cover distinct ways to fail: not finite (inf, nan), finite but too large (1e300),
// beyond a double (1e999), just over the limit, negative, empty, a leading space and trailing
// characters (5x). The row of 200 nines checks that a long value is cut short in the message.
// Pairs of flags that exclude each other are tried with and without --headless.
const BadLine kBadLines[] = {
    {{"--headless", "--seconds", "inf"}, "--seconds needs a number from 0 to 86400, got 'inf'"},
    {{"--headless", "--seconds", "nan"}, "got 'nan'"},
    {{"--headless", "--seconds", "1e300"}, "got '1e300'"},
    {{"--headless", "--seconds", "1e999"}, "got '1e999'"},
    {{"--headless", "--seconds", "86400.5"}, "got '86400.5'"},
    {{"--headless", "--seconds", ""}, "got ''"},
    {{"--headless", "--seconds", " 5"}, "got ' 5'"},
    {{"--headless", "--seconds", "-1"}, "got '-1'"},
    {{"--headless", "--frames", "5184001"}, "--frames needs a whole number from 0 to 5184000, got '5184001'"},
    {{"--headless", "--frames", "99999999999999999999"}, "got '99999999999999999999'"},
    {{"--headless", "--frames", ""}, "got ''"},
    {{"--headless", "--frames", "1.5"}, "got '1.5'"},
    {{"--headless", "--frames", "-3"}, "got '-3'"},
    {{"--headless", "--frames", "10\n--bogus"}, "got '10\\x0a--bogus'"},
    {{"--headless", "--frames", std::string(200, '9')}, "got '9999999999999999999999999999999999999999...'"},
    {{"--headless", "--frames"}, "--frames needs a value"},
    {{"--headless"}, "--headless needs --frames N or --seconds S"},
    {{"--headless", "--scene", "Game", "--report"}, "--headless needs --frames N or --seconds S"},
    {{"--headless", "--frames", "10", "--seconds", "1"}, "give --frames or --seconds, not both"},
    {{"--frames", "10", "--seconds", "1"}, "give --frames or --seconds, not both"},
    {{"--headless", "--frames", "1", "--input", ""}, "--input needs a file name"},
    {{"--bogus"}, "unknown option '--bogus'"},
    {{"--headless", "--endless", "-1"}, "--endless needs a level number from 0 to 1000000, got '-1'"},
    {{"--headless", "--endless", "1000001"}, "got '1000001'"},
    {{"--headless", "--endless", "5x"}, "got '5x'"},
    {{"--headless", "--endless", ""}, "got ''"},
    {{"--headless", "--endless", "3", "--task", "T01_FirstSteps"}, "give --task or --endless, not both"},
    {{"--time-attack", "Single"}, "--time-attack takes single, aggregate or endless, got 'Single'"},
    {{"--time-attack", ""}, "--time-attack takes single, aggregate or endless, got ''"},
    {{"--time-attack"}, "--time-attack needs a value"},
    {{"--time-attack", "endless", "--task", "T01_FirstSteps"}, "--task picks a level of --time-attack single only"},
    {{"--time-attack", "aggregate", "--task", "T01_FirstSteps"}, "--task picks a level of --time-attack single only"},
    {{"--time-attack", "single", "--endless", "3"}, "--endless picks a level of --time-attack endless only, not of single"},
    {{"--time-attack", "aggregate", "--endless", "3"}, "--endless picks a level of --time-attack endless only"},
    {{"--time-attack", "endless", "--endless", "-2"}, "--endless needs a level number from 0 to 1000000, got '-2'"},
    {{"--time-attack", "single", "--slot", "AB12CD34"}, "give --time-attack or --slot, not both"},
    {{"--headless", "--endless", "5", "--slot", "AB12CD34"}, "give --endless or --slot, not both"},
    {{"--headless", "--time-attack", "single"}, "--headless needs --frames N or --seconds S"},
};
// Each row becomes a test of its own, numbered by its position, so a row added in the middle
// shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLines, ::testing::ValuesIn(kBadLines));

}  // namespace
}  // namespace strideon::app
