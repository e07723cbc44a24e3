// An event subscription that ends itself when this object goes: keep one as a component
// member instead of unsubscribing by hand in OnDisable / OnDestroy.
#pragma once

#include <utility>

#include "engine/core/Connection.h"

namespace sf {

class ScopedConnection {
public:
    ScopedConnection() = default;
    /// Implicit, so `_onHit = event.Add(...)` takes over the subscription.
    ScopedConnection(Connection connection) : _connection(std::move(connection)) {}
    ~ScopedConnection() { _connection.Disconnect(); }

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& o) noexcept : _connection(std::exchange(o._connection, Connection{})) {}
    /// Ends the subscription held so far, then takes over the other one.
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            _connection.Disconnect();
            _connection = std::exchange(o._connection, Connection{});
        }
        return *this;
    }

    void Disconnect() { _connection.Disconnect(); }
    bool Connected() const { return _connection.Connected(); }
    /// Hands the subscription back without ending it.
    Connection Release() { return std::exchange(_connection, Connection{}); }

private:
    Connection _connection;
};

}  // namespace sf
