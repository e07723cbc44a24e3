/*
 * Keeps reset functions in a function-local list, so static initialisers elsewhere can register
 * before this file's own statics exist.
 */
#include "engine/core/StaticState.h"

#include <vector>

namespace sf {

namespace {
std::vector<StaticState::ResetFn>& Resets() {
    static std::vector<StaticState::ResetFn> fns;
    return fns;
}
}  // namespace

bool StaticState::Register(ResetFn fn) {
    Resets().push_back(fn);
    return true;
}

void StaticState::ResetAll() {
    for (ResetFn fn : Resets()) fn();
}

}  // namespace sf
