// The 31 sound effects of data/stream_data.dat: clicks and chimes for the menus, hits, slashes, swings, a
// step, and the battle start and end. All are synthesized, 16-bit mono at 22050 Hz; the battle end is Ogg
// Vorbis, the others WAVE.
#include <cmath>
#include <functional>
#include <string>

#include "sound/WaveFile.h"
#include "tools/DataTree.h"
#include "tools/OggEncoder.h"
#include "tools/content/Synth.h"

namespace datatool {
namespace {

using namespace synth;
constexpr int kRate = 22050;

std::vector<float> Render(double seconds, const std::function<float(double t, double u)>& sample) {
    const size_t n = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = sample(static_cast<double>(i) / kRate, static_cast<double>(i) / n);
    return out;
}

// A tone whose pitch glides from f0 to f1, with an exponential decay.
std::vector<float> Tone(Wave wave, double f0, double f1, double seconds, double decay, float gain) {
    double phase = 0.0;
    return Render(seconds, [&](double t, double u) {
        phase += (f0 + (f1 - f0) * u) / kRate;
        const double attack = std::min(1.0, t * 400.0);
        return static_cast<float>(Oscillator(wave, phase) * gain * attack * std::exp(-decay * t));
    });
}

// Notes one after the other, each ringing out.
std::vector<float> Chime(const std::vector<double>& notes, double step, double ring, float gain) {
    const double seconds = step * static_cast<double>(notes.size() - 1) + ring;
    return Render(seconds, [&](double t, double) {
        float s = 0.0f;
        for (size_t k = 0; k < notes.size(); ++k) {
            const double local = t - step * static_cast<double>(k);
            if (local < 0.0) continue;
            const double env = std::min(1.0, local * 300.0) * std::exp(-local * 6.0 / ring);
            s += static_cast<float>(
                (std::sin(2 * kPi * notes[k] * local) + 0.3 * std::sin(4 * kPi * notes[k] * local)) * env);
        }
        return s * gain;
    });
}

// Filtered noise: the filter opens from c0 to c1 (one-pole coefficients) under an envelope.
std::vector<float> Swish(uint32_t seed, double seconds, double c0, double c1, double peak, float gain) {
    Noise noise(seed);
    float low = 0.0f, band = 0.0f;
    return Render(seconds, [&](double, double u) {
        const float c = static_cast<float>(c0 + (c1 - c0) * u);
        low += c * (noise.Next() - low);
        band += c * (low - band);
        const double env = u < peak ? u / peak : (1.0 - u) / (1.0 - peak);
        return static_cast<float>((low - band) * 3.0 * env * gain);
    });
}

// A struck hit: a noise crack over a falling thump.
std::vector<float> Hit(uint32_t seed, double thump, double seconds, float crack) {
    Noise noise(seed);
    double phase = 0.0;
    float low = 0.0f;
    return Render(seconds, [&](double t, double) {
        phase += thump * (1.0 + 2.0 * std::exp(-t * 30.0)) / kRate;
        low += 0.5f * (noise.Next() - low);
        const double body = std::sin(2 * kPi * phase) * std::exp(-t * 14.0);
        const double hit = low * crack * std::exp(-t * 45.0);
        return static_cast<float>((body * 0.8 + hit) * 0.8);
    });
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b) {
    if (b.size() > a.size()) a.resize(b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

void AddWave(DataTree& tree, const std::string& name, const std::vector<float>& samples) {
    const auto format = Qel::PcmFormat(1, kRate, 16);
    tree.Archive("data/stream_data.dat").Add("stream_data/" + name, Qel::WriteWave(format, synth::ToPcm16(samples)));
}

void Build(DataTree& tree) {
    AddWave(tree, "button_start.wav", Chime({660.0, 880.0, 1320.0}, 0.07, 0.3, 0.3f));
    AddWave(tree, "button_move.wav", Tone(Wave::Sine, 1800.0, 1500.0, 0.04, 90.0, 0.5f));
    AddWave(tree, "button_enter.wav", Chime({880.0, 1320.0}, 0.06, 0.15, 0.35f));
    AddWave(tree, "button_cancel.wav", Tone(Wave::Square, 700.0, 350.0, 0.15, 12.0, 0.4f));
    AddWave(tree, "button_warning.wav", Render(0.25, [](double t, double) {
                const bool on = std::fmod(t, 0.125) < 0.09;
                return on ? Oscillator(Wave::Square, 180.0 * t) * 0.5f : 0.0f;
            }));
    AddWave(tree, "button_menu.wav", Chime({523.25, 783.99}, 0.08, 0.14, 0.3f));
    AddWave(tree, "battle_start.wav",
            Mix(Tone(Wave::Square, 200.0, 1600.0, 0.9, 1.5, 0.35f), Swish(300, 0.9, 0.05, 0.6, 0.8, 0.5f)));

    // The battle end: an arpeggio and a held chord, as Ogg Vorbis.
    const std::vector<float> fanfare = Chime({523.25, 659.25, 783.99, 1046.5, 1046.5}, 0.14, 0.9, 0.22f);
    tree.Archive("data/stream_data.dat")
        .Add("stream_data/battle_end.ogg", EncodeOggVorbis(synth::ToInt16(fanfare), 1, kRate, {"TITLE=battle end"}));

    for (int i = 0; i < 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "hit%02d.wav", i + 1);
        AddWave(tree, name,
                Hit(100u + static_cast<uint32_t>(i), 60.0 + 20.0 * i, 0.12 + 0.03 * i,
                    0.6f + 0.15f * static_cast<float>(i % 3)));
    }
    for (int i = 0; i < 11; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "cut%02d.wav", i + 1);
        // Slashes: bright noise that closes quickly, each a little longer and duller than the one before.
        AddWave(tree, name, Swish(200u + static_cast<uint32_t>(i), 0.15 + 0.03 * i, 0.9 - 0.04 * i, 0.2, 0.15, 0.9f));
    }
    for (int i = 0; i < 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "swing%02d.wav", i + 1);
        // Swings: dark noise that swells and falls away.
        AddWave(tree, name, Swish(400u + static_cast<uint32_t>(i), 0.22 + 0.06 * i, 0.08 + 0.02 * i, 0.35, 0.5, 1.0f));
    }
    AddWave(tree, "step01.wav", Hit(500, 90.0, 0.08, 0.3f));
}

const ContentRegistrar registrar(20, "sounds", Build);

}  // namespace
}  // namespace datatool
