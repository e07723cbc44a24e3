/*
 * Holds one raw pointer to the chosen services, which is not owned here; while it is null,
 * Current() hands out a desktop instance built on first need.
 */
#include "game/services/IPublisherServices.h"

#include "game/services/DesktopPublisherServices.h"

namespace sf {

namespace {
// Returned by reference so that SetCurrent can assign through it.
IPublisherServices*& Selected() {
    static IPublisherServices* services = nullptr;
    return services;
}
DesktopPublisherServices& Fallback() {
    static DesktopPublisherServices services;
    return services;
}
}  // namespace

IPublisherServices& IPublisherServices::Current() {
    IPublisherServices* services = Selected();
    return services ? *services : Fallback();
}

void IPublisherServices::SetCurrent(IPublisherServices* services) { Selected() = services; }

}  // namespace sf
