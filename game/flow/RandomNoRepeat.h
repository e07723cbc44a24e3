// A shuffle bag of the numbers 0 .. count-1: each cycle hands out every number once, and a new
// cycle never starts with the number that ended the previous one.
#pragma once

#include <vector>

namespace sf {

class RandomNoRepeat {
public:
    std::vector<int> available;  ///< numbers still to hand out in this cycle
    int count = 0;
    int last = 0;        ///< the number handed out last
    int iteration = 0;   ///< cycles begun
    int requestNum = 0;  ///< numbers handed out in this cycle

    void Init(int n);
    /// Begins a cycle.
    void Reset();
    /// A random number of the cycle (refilling first when it is used up); -1 when count is 0.
    int GetAvailable();
    /// The number at position `id` of the cycle, taken out of it; -1 (and no change) for an id
    /// outside 0 .. count-1.
    int GetAvailableAtId(int id);
    void CheckAvailableIds();
};

}  // namespace sf
