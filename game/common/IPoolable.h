// A pooled component: it keeps the pool's return action and sends itself back when its job is done.
#pragma once

#include <functional>

namespace sf {

template <typename T> class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// Called once by the pool when it creates the component.
    virtual void SetReturnAction(std::function<void(T*)> returnAction) = 0;
    /// Calls the stored return action with itself. At most once per take.
    virtual void ReturnToPool() = 0;
};

}  // namespace sf
