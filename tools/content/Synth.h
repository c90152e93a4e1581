/*
 * Makes float samples from a seed or a phase and turns finished sample buffers into 16-bit audio.
 * Only the noise source keeps state; the oscillator has none, so its caller advances the phase.
 * Both converters clamp and scale alike.
 */
#pragma once
// Small deterministic synthesis helpers for the sound effects and the music of the data tool.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace datatool::synth {

constexpr double kPi = 3.14159265358979323846;

// The noise source: a 32-bit linear congruential generator, the same on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    // -1 .. 1
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits, centred on zero, fit a float exactly: 0 gives -1, the largest just
        // under 1.
        return static_cast<float>(static_cast<int32_t>(state_ >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
    }
    uint32_t NextInt(uint32_t n) {
        state_ = state_ * 1664525u + 1013904223u;
        // Draws from the upper 16 bits, so results stay below 65536 however large n is; n must not
        // be zero.
        return (state_ >> 16) % n;
    }

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

inline float Oscillator(Wave wave, double phase) {
    // Phase counts cycles, not radians; floor also wraps negatives, so -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * kPi * p));
        // Starts at -1, crosses zero at 0.25 and peaks at 0.5.
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Square: return p < 0.5 ? 0.6f : -0.6f;
        case Wave::Saw: return static_cast<float>(2.0 * p - 1.0) * 0.6f;
    }
    return 0.0f;
}

// Float samples (-1 .. 1) to 16-bit little-endian PCM bytes.
inline std::vector<uint8_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<uint8_t> out(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = std::clamp(samples[i], -1.0f, 1.0f);
        // 0.5 becomes 16384, stored as bytes 0x00, 0x40.
        const auto v = static_cast<int16_t>(std::lround(s * 32767.0f));
        out[2 * i] = static_cast<uint8_t>(v & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    return out;
}

// Full scale is symmetric: -1 gives -32767, never -32768.
inline std::vector<int16_t> ToInt16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace datatool::synth
