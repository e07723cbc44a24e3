#include "game/flow/RandomNoRepeat.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace sf {

void RandomNoRepeat::Init(int n) {
    iteration = 0;
    count = n;
    Reset();
}

void RandomNoRepeat::Reset() {
    available.clear();
    requestNum = 0;
    for (int i = 0; i < count; ++i) available.push_back(i);
    iteration += 1;
    // The value that ended the last cycle sits out until the new cycle's first pick is made.
    if (count > 1 && iteration >= 2) {
        auto it = std::find(available.begin(), available.end(), last);
        if (it != available.end()) available.erase(it);
    }
}

void RandomNoRepeat::CheckAvailableIds() {
    if (available.empty()) Reset();
}

int RandomNoRepeat::GetAvailable() {
    CheckAvailableIds();
    const int position = Random::Range(0, static_cast<int>(available.size()));
    return GetAvailableAtId(position);
}

int RandomNoRepeat::GetAvailableAtId(int id) {
    if (id < 0 || id >= count) return -1;
    CheckAvailableIds();
    if (id >= static_cast<int>(available.size())) Reset();
    // Right after a refill the bag is one short (the value sitting out): the last position
    // may still be missing. Refuse instead of reading past the end.
    if (id >= static_cast<int>(available.size())) return -1;
    const int value = available[static_cast<size_t>(id)];
    available.erase(available.begin() + id);
    if (requestNum == 0 && iteration >= 2 && count >= 2) available.push_back(last);
    requestNum += 1;
    last = value;
    return value;
}

}  // namespace sf
