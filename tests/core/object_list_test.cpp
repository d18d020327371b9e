#include "core/object_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace plinthora {
namespace {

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

TEST(ObjectList, RemoveLastTakesTheLastEqualEntry) {
  DataListHandle list = DataListHandle::FromSpan(std::vector<std::uint32_t>{5, 7, 5, 9});
  EXPECT_TRUE(list.RemoveLast(5, true));
  EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.end()), (std::vector<std::uint32_t>{5, 7, 9}));
  EXPECT_FALSE(list.RemoveLast(4, true));
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
}  // namespace plinthora
