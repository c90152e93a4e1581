#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileIO.h"
#include "sound/Mixer.h"
#include "sound/StreamDecoder.h"
#include "sound/WaveFile.h"
#include "tools/OggEncoder.h"

namespace {

std::vector<int16_t> Sine(size_t frames, int channels) {
    std::vector<int16_t> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::sin(static_cast<double>(i) * 0.01) * 10000.0);
    return out;
}

// Resubmits its buffer whenever it ends, so a voice plays for ever.
struct Looper : Qel::Audio::VoiceCallback {
    Qel::Audio::SourceVoice* voice = nullptr;
    Qel::Audio::AudioBuffer buffer;
    void OnBufferEnd(void*) override { voice->SubmitSourceBuffer(buffer); }
};

// One device callback's worth of mixing (1024 frames at 48 kHz, about 21 ms of sound) with three music
// voices at 44.1 kHz stereo and a dozen sound effects at 22.05 kHz mono playing.
void BM_MixDeviceBuffer(benchmark::State& state) {
    Qel::Audio::Mixer mixer;
    const auto music = Sine(4096, 2);
    const auto effect = Sine(4096, 1);
    std::vector<Looper> loopers(15);
    for (int i = 0; i < 15; ++i) {
        const bool isMusic = i < 3;
        const auto& samples = isMusic ? music : effect;
        Looper& l = loopers[static_cast<size_t>(i)];
        l.voice = mixer.CreateSourceVoice(isMusic ? Qel::PcmFormat(2, 44100, 16) : Qel::PcmFormat(1, 22050, 16), &l);
        l.buffer = {0, static_cast<uint32_t>(samples.size() * 2), reinterpret_cast<const uint8_t*>(samples.data()),
                    nullptr};
        l.voice->SubmitSourceBuffer(l.buffer);
        l.voice->SubmitSourceBuffer(l.buffer);
        l.voice->Start();
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixDeviceBuffer);

// One music refill: 4096 bytes decoded from an Ogg Vorbis file (must stay well under the 23 ms it plays).
void BM_OggRefill(benchmark::State& state) {
    const std::string path = "/tmp/lumivane-bench-refill.ogg";
    platform::WriteFileAtomic(path, datatool::EncodeOggVorbis(Sine(44100 * 4, 2), 2, 44100, {}));
    Qel::StreamRecord record;
    record.fileName = path;
    record.formatKind = Qel::kStreamOgg;
    Qel::DecodeOgg ogg;
    if (!ogg.Open(record)) {
        state.SkipWithError("cannot open the Ogg file");
        return;
    }
    std::vector<uint8_t> buffer(4096);
    for (auto _ : state) {
        ogg.Read(buffer.data(), 4096, true, nullptr);
        benchmark::DoNotOptimize(buffer.data());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OggRefill);

}  // namespace
