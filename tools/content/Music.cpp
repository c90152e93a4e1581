// The music folder stream_data/: the music list stream.dat and one synthesized piece for every music id
// 0..17 (each its own key, tempo, scale, voice and rhythm). Ogg Vorbis pieces carry loop comments (an
// intro bar, then a looped part) on even ids and loop whole on odd ids; the ending (17) is headerless
// PCM and plays once.
#include <cmath>
#include <cstdio>
#include <string>

#include "sound/StreamList.h"
#include "tools/DataTree.h"
#include "tools/OggEncoder.h"
#include "tools/content/Synth.h"

namespace datatool {
namespace {

using namespace synth;
constexpr int kRate = 22050;
constexpr int kMusicCount = 18;
constexpr int kPcmId = 17;

struct Piece {
    // Two floats per frame, left then right, so sample counts are twice the frame counts.
    std::vector<float> samples;  // interleaved stereo
    // Counted in frames, not floats; 0 means no intro, and Build then writes no loop comments.
    size_t introFrames = 0;
};

// Everything about a piece follows from its id, the noise seeds included. The melody is drawn
// first as 32 scale steps, then each frame is computed from its time alone, apart from the running
// hi-hat noise.
Piece Compose(int id) {
    Noise dice(0x9E3779B9u * static_cast<uint32_t>(id + 1));
    // For ids 0 to 17 this gives 84 to 138 beats per minute, a different tempo for each; id 5 gets
    // 84 + 65 % 64 = 85.
    const double bpm = 84.0 + static_cast<double>((id * 13) % 64);
    const double beat = 60.0 / bpm;
    // Walks the twelve semitones above 110 Hz in fourths: id 1 lies 5 semitones up, id 2 lies 10,
    // id 3 lies 3. Ids 12 apart share a root.
    const double root = 110.0 * std::pow(2.0, static_cast<double>((id * 5) % 12) / 12.0);
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = id % 3 == 1 ? kMinor : kMajor;
    const Wave lead = static_cast<Wave>(id % 4);
    const bool drums = id % 2 == 0;
    const int bars = 4;
    const bool intro = id % 2 == 0 && id != kPcmId;

    // The melody: one scale step per eighth note, wandering from the previous one.
    std::vector<int> melody;
    // Degrees count scale steps from the root, seven to the octave, so the walk starts one octave
    // up and the clamp holds it within two. A rest is stored only in the melody; the walk goes on
    // from the hidden degree.
    int degree = 7;
    for (int i = 0; i < bars * 8; ++i) {
        degree += static_cast<int>(dice.NextInt(5)) - 2;
        degree = std::clamp(degree, 0, 13);
        melody.push_back(dice.NextInt(6) == 0 ? -1 : degree);  // -1: a rest
    }
    // Takes degrees from 0 up; a rest's -1 would index before the scale. Degree 9 in major is
    // scale[2] + 12 = 16 semitones above the root, before the octave shift.
    auto freq = [&](int d, int octave) { return root * std::pow(2.0, octave + (scale[d % 7] + 12 * (d / 7)) / 12.0); };

    Piece piece;
    const double barSeconds = beat * 4.0;
    const size_t introFrames = intro ? static_cast<size_t>(barSeconds * kRate) : 0;
    // Id 2 runs at 110 beats per minute, 2.1818 seconds a bar: 48109 intro frames and 192436 for
    // the four bars, 240545 in all.
    const size_t frames = introFrames + static_cast<size_t>(barSeconds * bars * kRate);
    piece.introFrames = introFrames;
    piece.samples.assign(frames * 2, 0.0f);
    Noise hat(77u + static_cast<uint32_t>(id));
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        float left = 0.0f, right = 0.0f;
        if (i < introFrames) {
            // The intro: the root chord swelling in.
            const double env = t / barSeconds;
            const float chord =
                static_cast<float>((std::sin(2 * kPi * freq(0, 1) * t) + std::sin(2 * kPi * freq(2, 1) * t) +
                                    std::sin(2 * kPi * freq(4, 1) * t)) *
                                   0.08 * env);
            left = right = chord;
        } else {
            // Time since the looped part began, so that steps and beats count from zero there with
            // or without an intro.
            const double m = t - static_cast<double>(introFrames) / kRate;
            const double eighth = beat / 2.0;
            const size_t step = static_cast<size_t>(m / eighth) % melody.size();
            const double local = std::fmod(m, eighth);
            if (melody[step] >= 0) {
                // Each note restarts its phase and rises from silence within 5 ms, which avoids a
                // click at the start, then decays until the next eighth.
                const float note = Oscillator(lead, freq(melody[step], 1) * local) *
                                   static_cast<float>(0.22 * std::min(1.0, local * 200.0) * std::exp(-local * 4.0));
                left += note * 0.8f;
                right += note * 0.5f;
            }
            // The bass: root and fifth on alternate beats.
            const size_t beatIndex = static_cast<size_t>(m / beat);
            const double beatLocal = std::fmod(m, beat);
            // Degree 4 is 7 semitones up in both scales, so the fifth is the same in major and
            // minor.
            const double bassFreq = freq(beatIndex % 2 == 0 ? 0 : 4, -1);
            const float bass =
                static_cast<float>(std::sin(2 * kPi * bassFreq * beatLocal) * 0.25 * std::exp(-beatLocal * 2.0));
            left += bass;
            right += bass;
            if (drums) {
                const float tick = hat.Next() * static_cast<float>(0.06 * std::exp(-local * 60.0));
                // The kick's pitch starts at three times 55 Hz and settles to 55 as the inner
                // exponential dies away.
                const float kick = static_cast<float>(
                    std::sin(2 * kPi * 55.0 * beatLocal * (1.0 + 2.0 * std::exp(-beatLocal * 40.0))) * 0.3 *
                    std::exp(-beatLocal * 12.0));
                left += tick * 0.4f + kick;
                right += tick + kick;
            }
        }
        piece.samples[2 * i] = left;
        piece.samples[2 * i + 1] = right;
    }
    return piece;
}

// Records are appended in id order, so a piece's position in stream.dat equals its music id;
// skipping one would shift those after it.
void Build(DataTree& tree) {
    std::vector<Qel::StreamRecord> records;
    for (int id = 0; id < kMusicCount; ++id) {
        const Piece piece = Compose(id);
        const size_t frames = piece.samples.size() / 2;
        char name[32];
        Qel::StreamRecord r;
        r.channels = 2;
        r.sampleRate = kRate;
        // Two channels of two bytes each make 4 bytes a frame.
        r.blockAlign = 4;
        r.avgBytesPerSec = 4 * kRate;
        r.bitsPerSample = 16;
        if (id == kPcmId) {
            std::snprintf(name, sizeof name, "bgm%02d.pcm", id);
            std::vector<uint8_t> pcm = ToPcm16(piece.samples);
            r.formatKind = Qel::kStreamPcm;
            // The size has to be read before the vector is moved into the tree.
            r.dataEnd = static_cast<uint32_t>(pcm.size());
            tree.AddFile(std::string("stream_data/") + name, std::move(pcm));
        } else {
            std::snprintf(name, sizeof name, "bgm%02d.ogg", id);
            std::vector<std::string> comments = {"TITLE=lumivane music " + std::to_string(id)};
            if (piece.introFrames > 0) {
                comments.push_back("LOOP_START=" + std::to_string(piece.introFrames));
                // The end is the index of the last frame, not the count: id 2 loops from 48109 to
                // 240544.
                comments.push_back("LOOP_END=" + std::to_string(frames - 1));
            }
            r.formatKind = Qel::kStreamOgg;
            tree.AddFile(std::string("stream_data/") + name,
                         EncodeOggVorbis(ToInt16(piece.samples), 2, kRate, comments, 0.1f));
        }
        r.fileName = name;
        records.push_back(r);
    }
    tree.AddFile("stream_data/stream.dat", Qel::WriteStreamList(records));
}

const ContentRegistrar registrar(21, "music", Build);

}  // namespace
}  // namespace datatool
