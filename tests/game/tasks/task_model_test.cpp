/*
 * Checks the fields derived for a task list (file size, date, file name, code and numbered name)
 * and how a Task relates to the save slot and to its manager. The list tests call
 * DeriveTaskListFields and TaskFileSize directly and need no scene. The TaskModel tests use the
 * shared fixture, where a task is either held as a template or loaded through the manager.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/tasks/TaskMetadata.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::DeriveTaskListFields;
using Varnholt::Strideon::Gameplay::Managers::TaskFileSize;

// The size grows in proportion to the days and is shown in the largest fitting unit, with steps of
// 1024. Three days are 3 x 429.68 = 1289.04 MB, or 1.26 GB after division by 1024.
TEST(TaskListFields, SizesFollowTheDays) {
  struct Case {
    float days;
    const char* size;
  } cases[] = {
      {1.0f, "429.68 MB"}, {0.5f, "214.84 MB"}, {3.0f, "1.26 GB"}, {0.0f, "0 B"},
      {0.000001f, "450.55 B"},  // below 1024 bytes the unit stays B
      {0.00001f, "4.4 KB"},     // trailing zeros dropped
      {2500.0f, "1.02 TB"},     // the unit stops at TB
  };
  for (const Case& c : cases) EXPECT_EQ(TaskFileSize(c.days), c.size) << c.days;
}

TEST(TaskListFields, DatesRunOnFromTheStartingDateAndNamesTakeTheirPosition) {
  std::vector<TaskMetadata> list(5);
  const float days[] = {1.0f, 0.5f, 3.0f, 1.0f, 0.25f};
  for (int i = 0; i < 5; ++i) {
    list[i].DaysToComplete = days[i];
    list[i].FileName = "level.bin";
  }
  // A name set by hand is kept as it is, while the date of that entry is still derived.
  list[4].OverrideFullName = true;
  list[4].FullFileName = "by hand.txt";
  DeriveTaskListFields("05/16/2024 4:46 PM", list, {"A", "B", "C", "D", "E"},
                       {"Walk", "Run", "Jump", "Swim", "Fly"});
  // Each date is the one before it plus the entry's own days, not the start plus its days. Half a
  // day after 05/17 4:46 PM is 05/18 4:46 AM, and the last quarter day adds six hours.
  const char* dates[] = {"05/17/2024 4:46 PM", "05/18/2024 4:46 AM", "05/21/2024 4:46 AM", "05/22/2024 4:46 AM",
                         "05/22/2024 10:46 AM"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i].CreationDate, dates[i]) << i;
  EXPECT_EQ(list[0].FullFileName, "task0_level.bin");
  EXPECT_EQ(list[3].FullFileName, "task3_level.bin");
  EXPECT_EQ(list[4].FullFileName, "by hand.txt");
  EXPECT_EQ(list[2].TaskCode, "C");
  EXPECT_EQ(list[2].TaskFullNameWithNumber, "Task 2: Jump");
}

// On the 12-hour clock 12 AM is hour 0 and 12 PM is noon, so half a day after midnight stays on
// the same date.
TEST(TaskListFields, NoonMidnightAndYearEnds) {
  struct Case {
    const char* start;
    float days;
    const char* date;
  } cases[] = {
      {"12/31/2024 11:59 PM", 1.0f, "01/01/2025 11:59 PM"},
      {"01/01/2024 12:00 AM", 0.5f, "01/01/2024 12:00 PM"},
      {"02/28/2024 12:30 PM", 1.0f, "02/29/2024 12:30 PM"},  // a leap year
      {"02/28/2023 12:30 PM", 1.0f, "03/01/2023 12:30 PM"},
  };
  for (const Case& c : cases) {
    std::vector<TaskMetadata> list(1);
    list[0].DaysToComplete = c.days;
    // Empty code and name lists are accepted, even with an entry in the task list.
    DeriveTaskListFields(c.start, list, {}, {});
    EXPECT_EQ(list[0].CreationDate, c.date) << c.start;
  }
}

TEST(TaskListFields, AStartingDateOfAnotherFormIsRefused) {
  std::vector<TaskMetadata> list(1);
  // Each string breaks one rule: a two-digit month, an hour of the 12-hour clock, an AM or PM in
  // capitals, a day that exists, and nothing after the marker.
  for (const char* bad : {"5/16/2024 4:46 PM", "05/16/2024 16:46", "05/16/2024 4:46 pm", "02/30/2024 4:46 PM",
                          "05/16/2024 13:46 PM", "", "05/16/2024 4:46 PMx"})
    EXPECT_THROW(DeriveTaskListFields(bad, list, {}, {}), std::invalid_argument) << bad;
}

class TaskModel : public TaskFlowFixture {};

// Completion looks for the key and does not decode its value. A damaged time therefore still
// counts as completed, although the manager reads it as no best time.
TEST_F(TaskModel, CompletedExactlyWhenTheSlotHoldsTheBestTimeKey) {
  Task* t = HeldTask("T01_Walk");
  EXPECT_FALSE(t->HasBeenCompleted());
  SaveSystem::SetString("T01_Walk_bestTime", "whatever");
  EXPECT_TRUE(t->HasBeenCompleted());
  SaveSystem::SetString("T01_Walk_bestTime", "");
  EXPECT_TRUE(t->HasBeenCompleted()) << "presence decides, whatever the time";
}

TEST_F(TaskModel, CreationRegistersWithTheManagerAndEachResetTurnsTheCameraBack) {
  MakeList(3);
  manager->TasksData[1].Task->InitialAdjustmentForceMagnitude = 0.25f;
  manager->UnlockAll = true;
  manager->LoadTask(1);
  EXPECT_EQ(TaskManager::CurrentTaskCode, "T01");
  EXPECT_EQ(manager->TaskDisplayName(), "Name of T01");
  EXPECT_NE(manager->InfoTextContent().find("Name of T01"), std::string::npos);
  int spawned = 0;
  // Attached to the loaded T01, so a spawn raised on the outgoing task during LoadTask(2) would be
  // counted.
  manager->LoadedTask->OnSpawn.Add(engine::HandlerKey::Tagged(this, &spawned), [&] { ++spawned; });
  // A template without a display name registers but leaves the info text as it was.
  manager->TasksData[2].Task->TaskFullName = "";
  const std::string before = manager->InfoTextContent();
  // Registration and text are separate steps: the current code moves on to T02 while the info text
  // still shows what it held before.
  manager->LoadTask(2);
  EXPECT_EQ(TaskManager::CurrentTaskCode, "T02");
  EXPECT_EQ(manager->InfoTextContent(), before);
  EXPECT_EQ(spawned, 0) << "the new task is spawned, not the old one";
}

}  // namespace
}  // namespace tasks_test
