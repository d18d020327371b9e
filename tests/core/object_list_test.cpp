#include "core/object_list.h"

#include <gtest/gtest.h>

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
