// The contact pairs' key set: growth, repeats, and reuse after clearing.
#include <gtest/gtest.h>

#include "engine/physics/key_set.h"

namespace yoink::physics_detail {
namespace {

TEST(KeySet, KeepsEveryKeyOnceThroughGrowthAndClearing) {
    KeySet set;
    EXPECT_FALSE(set.contains(7));
    // Keys that share low bits and a long run: the table grows several times on the way.
    for (std::uint64_t k = 1; k <= 1000; ++k) ASSERT_TRUE(set.insert(k << 32 | 5)) << k;
    for (std::uint64_t k = 1; k <= 1000; ++k) ASSERT_FALSE(set.insert(k << 32 | 5)) << k;
    EXPECT_EQ(set.size(), 1000u);
    EXPECT_TRUE(set.contains(500ull << 32 | 5));
    EXPECT_FALSE(set.contains(500ull << 32 | 6));
    EXPECT_FALSE(set.contains(1001ull << 32 | 5));

    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(500ull << 32 | 5));
    EXPECT_TRUE(set.insert(500ull << 32 | 5));
    EXPECT_TRUE(set.contains(500ull << 32 | 5));
}

}  // namespace
}  // namespace yoink::physics_detail
