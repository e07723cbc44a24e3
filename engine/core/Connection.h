// Handle of one event subscription. It holds the event's subscriber list only weakly, so it
// may outlive the event: disconnecting after the event is gone does nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace sf {

template <typename... Args> class Event;

class Connection {
public:
    /// The side a connection ends: one event's subscriber list.
    class Source {
    public:
        virtual ~Source() = default;
        virtual void Disconnect(uint64_t id) = 0;
        virtual bool IsConnected(uint64_t id) const = 0;
    };

    Connection() = default;

    /// Ends the subscription (also in the middle of a raise); harmless when already ended,
    /// when it was removed with Remove, or when the event no longer exists.
    void Disconnect();
    /// The subscription still exists: not disconnected, removed or cleared, and the event lives.
    bool Connected() const;

private:
    template <typename... Args> friend class Event;
    Connection(std::weak_ptr<Source> source, uint64_t id) : _source(std::move(source)), _id(id) {}

    std::weak_ptr<Source> _source;
    uint64_t _id = 0;
};

}  // namespace sf
