/*
 * Checks the growable list of 32-bit entries behind DataListHandle, covering growth on append,
 * removal by value, and lists longer than 16-bit indices can count.
 */
#include "core/object_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace plinthora {
namespace {

// Each case starts with a full list, so one Append must grow it. Capacities 2 and 30 double, to 4
// and 60, but 60 grows by only 32, to 92. The appended value lands at index capacity, after the
// existing entries.
TEST(ObjectList, GrowthRule) {
  struct Case {
    std::uint32_t capacity;
    std::uint32_t grown;
  };
  for (Case c : {Case{2, 4}, Case{30, 60}, Case{60, 92}}) {
    SCOPED_TRACE(c.capacity);
    DataListHandle list = DataListHandle::Create(c.capacity, c.capacity);
    ASSERT_EQ(list.Capacity(), c.capacity);
    ASSERT_TRUE(list.Append(7));
    EXPECT_EQ(list.Capacity(), c.grown);
    EXPECT_EQ(list.Count(), c.capacity + 1);
    EXPECT_EQ(list.Entry(c.capacity), 7u);
  }
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

// From {5, 7, 5, 9}, removing 5 drops the later 5 at index 2 and keeps the earlier one, so the
// list becomes {5, 7, 9}. A value that is absent returns false and leaves the count unchanged.
TEST(ObjectList, RemoveTakesTheLastEqualEntry) {
  DataListHandle list = DataListHandle::FromSpan(std::vector<std::uint32_t>{5, 7, 5, 9});
  EXPECT_TRUE(list.Remove(5, true));
  EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.end()), (std::vector<std::uint32_t>{5, 7, 9}));
  EXPECT_FALSE(list.Remove(4, true));
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
}  // namespace plinthora

namespace plinthora {
namespace {

// 70000 entries is more than 65535, the largest count that fits in 16 bits.
TEST(ObjectList, LongListsGrowAndShrinkPastSixteenBits) {
  DataListHandle list;
  constexpr std::uint32_t kCount = 70000;
  for (std::uint32_t i = 0; i < kCount; ++i) ASSERT_TRUE(list.Append(i));
  EXPECT_EQ(list.Count(), kCount);
  EXPECT_GE(list.Capacity(), kCount);
  // The most recent entries leave first, as objects do when a sketch is closed.
  for (std::uint32_t i = kCount; i-- > kCount - 10;) ASSERT_TRUE(list.Remove(i, true));
  EXPECT_EQ(list.Count(), kCount - 10);
  // After the ten highest values go, index 69989 still holds 69989, so removing from the end keeps
  // the earlier entries in place.
  EXPECT_EQ(list.Entry(kCount - 11), kCount - 11);
  // 69999 was removed in the loop, so a second removal finds nothing and returns false.
  EXPECT_FALSE(list.Remove(kCount - 1, true));
}

}  // namespace
}  // namespace plinthora
