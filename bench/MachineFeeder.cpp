#include "MachineFeeder.h"

#include "AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/carrying/Resource.h"
#include "game/machines/Machine.h"

namespace sf {

size_t MachineFeeder::Add(Machine* machine, float interval) {
    // Due at once: the first order goes out on the next frame.
    _machines.push_back({machine, interval, interval});
    return _machines.size() - 1;
}

void MachineFeeder::Update() {
    for (Fed& fed : _machines) {
        Machine* machine = fed.machine.Get();
        if (!machine) continue;
        fed.sinceOrder += Time::deltaTime();
        // Taken as a courier would take them (the character may take from every machine), and
        // thrown away: nobody here carries them on.
        Resource* item = nullptr;
        while (machine->TryGetResource(item, true)) scene().Destroy(&item->gameObject());
        if (fed.sinceOrder < fed.interval) continue;
        const bench::AllocScope allocs;
        if (!machine->TryProduce()) continue;
        fed.orderAllocations += allocs.Count();
        fed.sinceOrder = 0;
        ++fed.orders;
        ++_ordered;
    }
}

}  // namespace sf
