// A short sound held in memory: mono samples in -1..1 at the mixer's rate.
#pragma once

#include <vector>

namespace sf {

struct SoundClip {
    std::vector<float> samples;
    float seconds() const;
};

}  // namespace sf
