// Records every global event channel that has ever had a subscriber. The list is never cleared.
#pragma once

#include <vector>

namespace sf {

template <typename T> class GlobalEvents;

class GlobalEventsMaintenance {
public:
    GlobalEventsMaintenance() = delete;

    /// Every channel that has ever had a subscriber, in order of first subscription.
    static const std::vector<GlobalEvents<void>*>& globalEvents();
    /// Adds the channel unless it is already listed.
    static void RegisterNewEventSystem(GlobalEvents<void>* eventSystem);

private:
    static std::vector<GlobalEvents<void>*>& List();
};

}  // namespace sf
