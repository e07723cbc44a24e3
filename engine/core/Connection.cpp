/*
 * Both calls lock the weak source first, so an expired one counts as not connected.
 */
#include "engine/core/Connection.h"

namespace sf {

void Connection::Disconnect() {
    if (auto source = _source.lock()) source->Disconnect(_id);
    _source.reset();
}

bool Connection::Connected() const {
    auto source = _source.lock();
    return source && source->IsConnected(_id);
}

}  // namespace sf
