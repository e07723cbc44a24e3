// A game-wide event bus with one channel per event data type:
//   GlobalEvents<Foo>::Happened.Add(this, &Listener::OnFoo);
//   GlobalEvents<Foo>::Call(foo);
// GlobalEvents<> (GlobalEvents<void>) is the common base of every channel. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "game/flow/GlobalEventsMaintenance.h"

namespace sf {

template <typename T = void> class GlobalEvents;

template <> class GlobalEvents<void> {
public:
    virtual ~GlobalEvents() = 0;

protected:
    GlobalEvents() = default;
};
inline GlobalEvents<void>::~GlobalEvents() = default;

template <typename T> class GlobalEvents final : public GlobalEvents<void> {
public:
    using Callback = typename Event<T>::Callback;

    /// Subscribing to a channel; the first subscriber lists the channel with GlobalEventsMaintenance.
    class HappenedEvent {
    public:
        template <typename C> void Add(C* obj, void (C::*method)(T)) const {
            Instance().RegisterIfFirst();
            Instance().m_eventBackingDelegate.Add(obj, method);
        }
        void Add(const void* key, Callback fn) const {
            Instance().RegisterIfFirst();
            Instance().m_eventBackingDelegate.Add(key, std::move(fn));
        }
        template <typename C> void Remove(C* obj, void (C::*method)(T)) const {
            Instance().m_eventBackingDelegate.Remove(obj, method);
        }
        void Remove(const void* key) const { Instance().m_eventBackingDelegate.Remove(key); }
    };
    static inline const HappenedEvent Happened{};

    /// Calls every subscriber in subscription order; does nothing when there are none.
    static void Call(T eventData) { Instance().m_eventBackingDelegate.Raise(eventData); }

    /// The channel's instance, or nullptr before its first use.
    static const GlobalEvents* eventSystemInstance() { return s_eventSystemInstance.get(); }

private:
    GlobalEvents() = default;

    static GlobalEvents& Instance() {
        if (!s_eventSystemInstance) s_eventSystemInstance.reset(new GlobalEvents());
        return *s_eventSystemInstance;
    }
    void RegisterIfFirst() {
        if (!m_eventBackingDelegate.HasSubscribers()) GlobalEventsMaintenance::RegisterNewEventSystem(this);
    }

    static inline std::unique_ptr<GlobalEvents> s_eventSystemInstance;
    Event<T> m_eventBackingDelegate;
};

}  // namespace sf
