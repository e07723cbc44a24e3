// Something a courier hands items to (a cannon's bullet recharger, the bin).
#pragma once

namespace sf {

class Resource;

class IReceiver {
public:
    virtual ~IReceiver() = default;
    /// True: the receiver owns the item's object from now on (moves it, disposes of it); the
    /// courier only drops it from its stack. False: nothing happened.
    virtual bool TryTransferToMe(Resource* resource) = 0;
    /// Seconds a courier must stand still in the volume (its ring filling) before the first
    /// hand-over; 0: a courier passing through hands over too.
    virtual float StandStillTime() const { return 0; }
};

}  // namespace sf
