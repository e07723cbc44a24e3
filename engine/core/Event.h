// Observer list. Raising calls the subscribers present when the raise began, in the order
// they subscribed; removing, disconnecting or clearing during a raise is safe; raising never
// allocates. Add hands back a Connection (keep it in a ScopedConnection to end it with its owner).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Connection.h"
#include "engine/core/SmallFunction.h"

namespace sf {

template <typename... Args> class Event {
public:
    using Callback = SmallFunction<void(Args...), 32>;

    Event() = default;
    // A copy would share its subscriber list (and its connections) with the original.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Subscribe a member function; the same (object, method) pair removes it.
    template <typename C> Connection Add(C* obj, void (C::*method)(Args...)) {
        SF_ASSERT(obj, "subscribing a member function of no object");
        SF_ASSERT(method, "subscribing an empty member function");
        Entry e;
        e.target = obj;
        static_assert(sizeof(method) <= sizeof(e.method));
        std::memcpy(e.method, &method, sizeof(method));
        e.fn = [obj, method](Args... args) { (obj->*method)(args...); };
        return Push(std::move(e));
    }
    template <typename C> void Remove(C* obj, void (C::*method)(Args...)) {
        unsigned char key[sizeof(Entry::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        RemoveWhere([&](const Entry& e) { return e.target == obj && std::memcmp(e.method, key, sizeof(key)) == 0; });
    }

    /// Subscribe a callable under a key (any pointer, usually the subscriber); Remove(key) removes it.
    Connection Add(const void* key, Callback fn) {
        SF_ASSERT(fn, "subscribing an empty callback");
        Entry e;
        e.target = key;
        e.keyed = true;
        e.fn = std::move(fn);
        return Push(std::move(e));
    }
    void Remove(const void* key) {
        RemoveWhere([&](const Entry& e) { return e.keyed && e.target == key; });
    }

    /// Removes every subscriber. During a raise the rest of that raise calls nobody.
    void Clear() {
        if (!_state) return;
        for (auto& e : _state->entries) e.alive = false;
        _state->dirty = true;
        if (_state->raising == 0) _state->Compact();
    }

    /// Makes room for `n` subscribers now, so the first Adds (a pooled object's first life in
    /// play) allocate nothing.
    void Reserve(std::size_t n) {
        if (!_state) _state = std::make_shared<State>();
        _state->entries.reserve(n);
    }

    bool HasSubscribers() const {
        if (_state)
            for (auto& e : _state->entries)
                if (e.alive) return true;
        return false;
    }
    int Count() const {
        int n = 0;
        if (_state)
            for (auto& e : _state->entries) n += e.alive ? 1 : 0;
        return n;
    }

    void Raise(Args... args) {
        State* s = _state.get();
        if (!s) return;
        const std::size_t n = s->entries.size();
        if (n == 0) return;
        // Nothing shrinks the list until the outermost raise ends (also when a subscriber
        // throws), so the first n entries stay in place while this loop walks them.
        RaiseScope scope(*s);
        for (std::size_t i = 0; i < n; ++i) {
            if (!s->entries[i].alive) continue;
            // Copy so that a subscriber added during this call (which may grow the vector)
            // cannot invalidate what is being called.
            Callback fn = s->entries[i].fn;
            fn(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        const void* target = nullptr;
        unsigned char method[16] = {};
        uint64_t id = 0;  ///< rises with each Add, so the list stays sorted by it
        bool keyed = false;
        bool alive = true;
        Callback fn;
    };

    /// The subscriber list lives apart from the Event so that connections can hold it weakly
    /// and it stays put when the Event is moved.
    struct State final : Connection::Source {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        int raising = 0;
        bool dirty = false;

        /// Index of the live entry with this id, or the list's size.
        std::size_t IndexOf(uint64_t id) const {
            auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                       [](const Entry& e, uint64_t v) { return e.id < v; });
            return it != entries.end() && it->id == id && it->alive ? static_cast<std::size_t>(it - entries.begin())
                                                                    : entries.size();
        }
        void Disconnect(uint64_t id) override {
            const std::size_t i = IndexOf(id);
            if (i == entries.size()) return;
            entries[i].alive = false;
            dirty = true;
            if (raising == 0) Compact();
        }
        bool IsConnected(uint64_t id) const override { return IndexOf(id) != entries.size(); }
        void Compact() {
            std::size_t w = 0;
            for (std::size_t r = 0; r < entries.size(); ++r)
                if (entries[r].alive) {
                    if (w != r) entries[w] = std::move(entries[r]);
                    ++w;
                }
            entries.resize(w);
            dirty = false;
        }
    };

    struct RaiseScope {
        State& s;
        explicit RaiseScope(State& state) : s(state) { ++s.raising; }
        ~RaiseScope() {
            if (--s.raising == 0 && s.dirty) s.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
    };

    Connection Push(Entry e) {
        if (!_state) _state = std::make_shared<State>();
        e.id = _state->nextId++;
        const uint64_t id = e.id;
        _state->entries.push_back(std::move(e));
        return Connection(std::weak_ptr<Connection::Source>(_state), id);
    }

    template <typename P> void RemoveWhere(P pred) {
        if (!_state) return;
        auto& entries = _state->entries;
        // Removes the latest matching subscription, as a repeated Add expects.
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (entries[i].alive && pred(entries[i])) {
                entries[i].alive = false;
                _state->dirty = true;
                break;
            }
        }
        if (_state->raising == 0 && _state->dirty) _state->Compact();
    }

    std::shared_ptr<State> _state;  ///< made on the first Add
};

}  // namespace sf
