/*
 * Keeps every sample in one function-local vector, created on first use so that static
 * registrations in other files find it ready whatever their order, and sorts it by name again at
 * each addition.
 */
#include "samples/SampleRegistry.h"

#include <algorithm>

namespace sf {

namespace {
std::vector<Sample>& Samples() {
    static std::vector<Sample> samples;
    return samples;
}
}  // namespace

bool SampleRegistry::Add(Sample sample) {
    auto& s = Samples();
    s.push_back(std::move(sample));
    std::sort(s.begin(), s.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
    return true;
}

const std::vector<Sample>& SampleRegistry::all() { return Samples(); }

// The result points into the shared vector, so a later Add can leave it dangling.
const Sample* SampleRegistry::Find(const std::string& name) {
    for (const Sample& s : Samples())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace sf
