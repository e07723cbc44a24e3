// Starts the publisher's launcher by hand, for set-ups where it is not started automatically.
#pragma once

#include <string>

namespace sf {

class PellatonManualStart {
public:
    PellatonManualStart() = delete;

    static void StartSDK();
    /// Sets `uuid` as the launcher's user id first, then starts it.
    static void StartSDK(const std::string& uuid);
};

}  // namespace sf
