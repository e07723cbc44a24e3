#include "game/flow/GlobalEventsMaitenance.h"

#include <algorithm>

namespace sf {

std::vector<GlobalEvents<void>*>& GlobalEventsMaitenance::List() {
    // Made on first use, so channels may register from any static initialiser.
    static std::vector<GlobalEvents<void>*> globalEvents;
    return globalEvents;
}

const std::vector<GlobalEvents<void>*>& GlobalEventsMaitenance::globalEvents() {
    return List();
}

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<void>* eventSystem) {
    auto& list = List();
    if (std::find(list.begin(), list.end(), eventSystem) == list.end()) list.push_back(eventSystem);
}

}  // namespace sf
