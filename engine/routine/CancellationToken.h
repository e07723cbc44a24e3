// Cooperative cancellation for awaitable motions.
#pragma once

#include <memory>

namespace sf {

// Shares one heap bool between a source and the tokens it hands out. Cancel sets it for good, and
// tokens poll it through a read-only pointer that keeps it alive past the source; a token without
// a flag reports false.
class CancellationToken {
public:
    CancellationToken() = default;  ///< never cancelled
    static CancellationToken None() { return {}; }
    bool IsCancellationRequested() const { return _flag && *_flag; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<const bool> flag) : _flag(std::move(flag)) {}
    std::shared_ptr<const bool> _flag;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _flag(std::make_shared<bool>(false)) {}
    CancellationToken Token() const { return CancellationToken(_flag); }
    void Cancel() { *_flag = true; }
    bool IsCancellationRequested() const { return *_flag; }

private:
    std::shared_ptr<bool> _flag;
};

}  // namespace sf
