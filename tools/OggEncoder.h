#pragma once
// Ogg Vorbis encoding for the data tool and the test fixtures (only they encode; the game decodes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datatool {

// Encodes frames of interleaved 16-bit PCM at a variable bit rate of the given quality (-0.1 .. 1).
// comments are "KEY=value" texts (loop points, for example). The serial number is fixed, so the same
// samples always give the same bytes. Empty on failure.
std::vector<uint8_t> EncodeOggVorbis(const int16_t* samples, size_t frames, int channels, int rate,
                                     const std::vector<std::string>& comments, float quality = 0.2f);

inline std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate,
                                            const std::vector<std::string>& comments, float quality = 0.2f) {
    return EncodeOggVorbis(samples.data(), samples.size() / static_cast<size_t>(channels), channels, rate, comments,
                           quality);
}

}  // namespace datatool
