// Engine samples register themselves here (one file per sample, a static registration at
// the bottom), so adding a sample touches no list.
#pragma once

#include <string>
#include <vector>

#include "samples/Probe.h"

namespace sf {

class Scene;

struct Sample {
    std::string name;   ///< for --sample
    std::string title;  ///< shown in the window's title and the list
    /// Fills a fresh scene.
    void (*build)(Scene& scene) = nullptr;
    /// What a screenshot of the sample must show, read after the last frame (optional).
    void (*probes)(Scene& scene, std::vector<Probe>& out) = nullptr;
};

class SampleRegistry {
public:
    /// Returns true so a file can register with `static const bool kRegistered = ...`.
    static bool Add(Sample sample);
    /// In name order.
    static const std::vector<Sample>& all();
    static const Sample* Find(const std::string& name);
};

}  // namespace sf
