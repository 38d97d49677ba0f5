// Copies of the program sharing a settings folder take distinct slots, the lowest free one
// first, and a slot comes free when its copy ends.
#include "instance_slot.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <memory>

TEST(InstanceSlot, CopiesTakeTheLowestFreeSlotPerKey) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  auto First = std::make_unique<InstanceSlot>(Folder.path(), QStringLiteral("k"));
  auto Second = std::make_unique<InstanceSlot>(Folder.path(), QStringLiteral("k"));
  InstanceSlot Other(Folder.path(), QStringLiteral("other"));
  EXPECT_EQ(First->Slot(), 0);
  EXPECT_EQ(Second->Slot(), 1);
  EXPECT_EQ(Other.Slot(), 0);  // another settings folder: its windows share no placement
  First.reset();
  InstanceSlot Third(Folder.path(), QStringLiteral("k"));
  EXPECT_EQ(Third.Slot(), 0);
  InstanceSlot Fourth(Folder.path(), QStringLiteral("k"));
  EXPECT_EQ(Fourth.Slot(), 2);
}

TEST(InstanceSlot, AnUnwritableFolderGivesTheFirstSlot) {
  InstanceSlot Slot(QStringLiteral("/proc/no-such-folder"), QStringLiteral("k"));
  EXPECT_EQ(Slot.Slot(), 0);
}
