#include "game/flow/GlobalEventsMaintenance.h"

#include <algorithm>

namespace sf {

std::vector<GlobalEvents<void>*>& GlobalEventsMaintenance::List() {
    // Made on first use, so channels may register from any static initialiser.
    static std::vector<GlobalEvents<void>*> globalEvents;
    return globalEvents;
}

const std::vector<GlobalEvents<void>*>& GlobalEventsMaintenance::globalEvents() { return List(); }

void GlobalEventsMaintenance::RegisterNewEventSystem(GlobalEvents<void>* eventSystem) {
    auto& list = List();
    if (std::find(list.begin(), list.end(), eventSystem) == list.end()) list.push_back(eventSystem);
}

}  // namespace sf
