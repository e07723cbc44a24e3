// Stands in for the pay zones and the couriers of a bench level: orders items from its machines
// at an even pace and takes every finished one away at once, so each machine always has an item
// on its way and its view works on without a pause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sf {

class Machine;

class MachineFeeder : public Component {
public:
    /// Feeds `machine` from the next frame on, one order every `interval` seconds while it has
    /// room. An interval of the item's route time over the machine's output points lets each
    /// item arrive while the others are still on their way. Returns the machine's index.
    size_t Add(Machine* machine, float interval);

    /// Items ordered so far, all machines together.
    int ordered() const { return _ordered; }
    /// Orders of the machine of that index and the heap allocations made inside their
    /// Machine::TryProduce calls.
    int ordersOf(size_t index) const { return _machines[index].orders; }
    uint64_t orderAllocationsOf(size_t index) const { return _machines[index].orderAllocations; }

    void Update() override;

private:
    struct Fed {
        Ref<Machine> machine;
        float interval = 1;    ///< seconds between two orders
        float sinceOrder = 0;  ///< seconds since the last order
        int orders = 0;
        uint64_t orderAllocations = 0;
    };

    std::vector<Fed> _machines;
    int _ordered = 0;
};

}  // namespace sf
