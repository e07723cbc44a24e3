// Writes mono samples as a 16-bit PCM WAV file (to listen to or look at what the mixer made).
#pragma once

#include <span>
#include <string>

namespace sf {

class WavFile {
public:
    /// False when the file cannot be written.
    static bool Write(const std::string& path, std::span<const float> samples, int sampleRate);
};

}  // namespace sf
