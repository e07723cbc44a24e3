// Weak handle to a GameObject, a Component or a Transform: reads as empty once the target is destroyed.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Lifetime.h"

namespace sf {

template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p), _id(p ? p->lifeId() : LifeId{}) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

    T* Get() const { return _ptr && Lifetimes::Alive(_id) ? _ptr : nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    /// Following an empty reference is misuse (test it first): it fails an assertion.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    void Reset() {
        _ptr = nullptr;
        _id = {};
    }
    /// Same target (both empty counts as equal).
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* Checked() const {
        T* p = Get();
        SF_ASSERT(p, "following an empty or destroyed Ref");
        return p;
    }

    T* _ptr = nullptr;
    LifeId _id;
};

}  // namespace sf
