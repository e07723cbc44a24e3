// Observer list. Raising calls the subscribers present when the raise began, in the order
// they subscribed; removing during a raise is safe; raising never allocates.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/SmallFunction.h"

namespace sf {

template <typename... Args>
class Event {
public:
    using Callback = SmallFunction<void(Args...), 32>;

    /// Subscribe a member function; the same (object, method) pair removes it.
    template <typename C>
    void Add(C* obj, void (C::*method)(Args...)) {
        Entry e;
        e.target = obj;
        static_assert(sizeof(method) <= sizeof(e.method));
        std::memcpy(e.method, &method, sizeof(method));
        e.fn = [obj, method](Args... args) { (obj->*method)(args...); };
        _entries.push_back(std::move(e));
    }
    template <typename C>
    void Remove(C* obj, void (C::*method)(Args...)) {
        unsigned char key[sizeof(Entry::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        RemoveWhere([&](const Entry& e) { return e.target == obj && std::memcmp(e.method, key, sizeof(key)) == 0; });
    }

    /// Subscribe a callable under a key (any pointer, usually the subscriber); Remove(key) removes it.
    void Add(const void* key, Callback fn) {
        Entry e;
        e.target = key;
        e.keyed = true;
        e.fn = std::move(fn);
        _entries.push_back(std::move(e));
    }
    void Remove(const void* key) {
        RemoveWhere([&](const Entry& e) { return e.keyed && e.target == key; });
    }

    void Clear() {
        for (auto& e : _entries) e.alive = false;
        Compact();
    }

    bool HasSubscribers() const {
        for (auto& e : _entries)
            if (e.alive) return true;
        return false;
    }
    int Count() const {
        int n = 0;
        for (auto& e : _entries) n += e.alive ? 1 : 0;
        return n;
    }

    void Raise(Args... args) {
        const std::size_t n = _entries.size();
        if (n == 0) return;
        ++_raising;
        for (std::size_t i = 0; i < n; ++i) {
            if (!_entries[i].alive) continue;
            // Copy so that a subscriber added during this call (which may grow the vector)
            // cannot invalidate what is being called.
            Callback fn = _entries[i].fn;
            fn(args...);
        }
        if (--_raising == 0 && _dirty) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        const void* target = nullptr;
        unsigned char method[16] = {};
        bool keyed = false;
        bool alive = true;
        Callback fn;
    };

    template <typename P>
    void RemoveWhere(P pred) {
        // Removes the latest matching subscription, as a repeated Add expects.
        for (std::size_t i = _entries.size(); i-- > 0;) {
            if (_entries[i].alive && pred(_entries[i])) {
                _entries[i].alive = false;
                _dirty = true;
                break;
            }
        }
        if (_raising == 0) Compact();
    }
    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < _entries.size(); ++r)
            if (_entries[r].alive) {
                if (w != r) _entries[w] = std::move(_entries[r]);
                ++w;
            }
        _entries.resize(w);
        _dirty = false;
    }

    std::vector<Entry> _entries;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace sf
