/*
 * Hands start-up to the current publisher services; the overload with an id fetches them once, so
 * both calls reach the same object.
 */
#include "game/services/PellatonManualStart.h"

#include "game/services/IPublisherServices.h"

namespace sf {

void PellatonManualStart::StartSDK() { IPublisherServices::Current().StartLauncher(); }

void PellatonManualStart::StartSDK(const std::string& uuid) {
    IPublisherServices& services = IPublisherServices::Current();
    services.SetUserId(uuid);
    services.StartLauncher();
}

}  // namespace sf
