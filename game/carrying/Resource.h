// Base of everything a courier can carry: bullet packs and boxed cannons. The kind of an item is
// its class; its settings asset is set by the machine that makes it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace sf {

struct ResourceSettings;

class Resource : public Component {
public:
    /// The settings asset of the item's kind (owned by the content library, lives all run).
    const sf::ResourceSettings* ResourceSettings() const { return _resourceSettings; }
    void SetResourceSettings(const sf::ResourceSettings* settings) { _resourceSettings = settings; }

    /// Money paid for the item: what the bin pays back. Nothing for an item made for free (an
    /// assistant's pack); a merged cannon carries what both were bought for.
    int32_t PaidPrice() const { return _paidPrice; }
    void SetPaidPrice(int32_t price) { _paidPrice = price; }

    /// The item's id in the trace: numbered by the machine that made it, stable for the run.
    int TraceId() const { return _traceId; }
    void SetTraceId(int id) { _traceId = id; }

    /// A squash when the item lands at an output point: the y scale halves over 0.1 s (linear)
    /// and comes back over 0.1 s. Not cancellable.
    void SpringUp();

    // The kind of an item is its class. The stack and the courier sit below the cannons'
    // folder and cannot cast to those classes, so the kinds answer for themselves.
    virtual bool IsBulletPack() const { return false; }
    /// A boxed cannon (cannons/Cannon.h turns the item into one: Cannon::FromResource).
    virtual bool IsCannon() const { return false; }
    /// The cannon's level (its settings' Level); 0 for anything that is not a cannon.
    virtual int CannonLevel() const { return 0; }

private:
    const sf::ResourceSettings* _resourceSettings = nullptr;
    int _traceId = 0;
    int32_t _paidPrice = 0;
};

}  // namespace sf
