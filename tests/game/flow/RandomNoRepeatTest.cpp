// The shuffle bag behind random levels: each cycle a permutation, never the same number twice
// in a row (also across a refill), and ids outside the bag refused without a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "game/flow/RandomNoRepeat.h"

namespace sf {
namespace {

TEST(RandomNoRepeatTest, EveryCycleIsAPermutationAndNoNumberFollowsItself) {
    for (int count : {2, 3, 5}) {
        SCOPED_TRACE(count);
        Random::Seed(static_cast<uint64_t>(count));
        RandomNoRepeat bag;
        bag.Init(count);
        std::vector<int> picks;
        for (int i = 0; i < count * 200; ++i) picks.push_back(bag.GetAvailable());
        for (size_t i = 1; i < picks.size(); ++i) ASSERT_NE(picks[i], picks[i - 1]) << "pick " << i;
        for (size_t start = 0; start < picks.size(); start += static_cast<size_t>(count)) {
            std::vector<int> cycle(picks.begin() + static_cast<long>(start),
                                   picks.begin() + static_cast<long>(start) + count);
            std::sort(cycle.begin(), cycle.end());
            for (int v = 0; v < count; ++v) ASSERT_EQ(cycle[static_cast<size_t>(v)], v) << "cycle at " << start;
        }
    }
}

TEST(RandomNoRepeatTest, TwoNumbersAlternate) {
    RandomNoRepeat bag;
    bag.Init(2);
    int previous = bag.GetAvailable();
    for (int i = 0; i < 20; ++i) {
        const int next = bag.GetAvailable();
        EXPECT_EQ(next, 1 - previous);
        previous = next;
    }
}

TEST(RandomNoRepeatTest, AnIdOutsideTheBagIsRefusedAndChangesNothing) {
    RandomNoRepeat bag;
    bag.Init(4);
    bag.GetAvailableAtId(1);
    for (int id : {-1, 4}) {
        SCOPED_TRACE(id);
        const RandomNoRepeat before = bag;
        EXPECT_EQ(bag.GetAvailableAtId(id), -1);
        EXPECT_EQ(bag.available, before.available);
        EXPECT_EQ(bag.last, before.last);
        EXPECT_EQ(bag.iteration, before.iteration);
        EXPECT_EQ(bag.requestNum, before.requestNum);
    }
}

TEST(RandomNoRepeatTest, TheLastPositionRightAfterARefillIsRefusedNotReadPastTheEnd) {
    RandomNoRepeat bag;
    bag.Init(3);
    for (int i = 0; i < 3; ++i) bag.GetAvailableAtId(0);  // 0, 1, 2: the cycle is used up, last = 2
    // The refill leaves 2 out until the first pick, so there is no position 2 to take.
    EXPECT_EQ(bag.GetAvailableAtId(2), -1);
    EXPECT_EQ(bag.GetAvailableAtId(1), 1);
    EXPECT_EQ(bag.available, (std::vector<int>{0, 2})) << "the value that sat out is back";
}

}  // namespace
}  // namespace sf
