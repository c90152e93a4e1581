/*
 * Tests the software mixer by pulling sound out of it by hand. A test creates voices, queues
 * 16-bit samples packed as raw bytes, starts the voices and calls Pump; sound advances only with
 * the frames pumped, so results do not depend on timing. What comes back is checked as float
 * samples, voice state and, through Recorder, the order of the callbacks. Queued buffers point
 * into the test's own vectors, which therefore have to stay alive and unchanged while the mixer
 * may read them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound/Mixer.h"
#include "sound/WaveFile.h"

using namespace Qel::Audio;

namespace {

// Packs samples low byte first, whatever the host's byte order: -16384 is 0xC000 and becomes 00
// C0.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s & 0xFF));
        out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return out;
}

// The output is interleaved stereo, so frame n has its left sample at 2 * n and its right one at 2
// * n + 1. One call is one mixing pass.
std::vector<float> Pump(Mixer& mixer, uint32_t frames) {
    std::vector<float> out(frames * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

// Records the callbacks it gets and can act on its own voice from inside them.
struct Recorder : VoiceCallback {
    std::vector<std::string> log;
    SourceVoice* voice = nullptr;
    std::vector<AudioBuffer> toSubmitOnStart;
    bool stopOnEnd = false;
    bool flushOnEnd = false;
    void OnBufferStart(void* c) override {
        log.push_back("start " + std::to_string(reinterpret_cast<uintptr_t>(c)));
        // Each start queues at most one buffer and takes it off the list, so a chain of
        // submissions ends by itself. The voice pointer has to be set before the first start if
        // the list is not empty.
        if (!toSubmitOnStart.empty()) {
            voice->SubmitSourceBuffer(toSubmitOnStart.front());
            toSubmitOnStart.erase(toSubmitOnStart.begin());
        }
    }
    void OnBufferEnd(void* c) override {
        log.push_back("end " + std::to_string(reinterpret_cast<uintptr_t>(c)));
        if (stopOnEnd) voice->Stop();
        if (flushOnEnd) voice->FlushSourceBuffers();
    }
    void OnStreamEnd() override { log.push_back("stream end"); }
};

// The context is a small number carried in a pointer; it is never dereferenced, only turned back
// into a number for the log. The vector must outlive the buffer, as only its data pointer is
// stored.
AudioBuffer Buffer(const std::vector<uint8_t>& bytes, uintptr_t context, uint32_t flags = 0) {
    return AudioBuffer{flags, static_cast<uint32_t>(bytes.size()), bytes.data(), reinterpret_cast<void*>(context)};
}

}  // namespace

TEST(Mixer, AcceptsIntegerPcmFormatsOnly) {
    Mixer mixer;
    struct Case {
        WaveFormat format;
        bool ok;
    } cases[] = {
        {Qel::PcmFormat(1, 22050, 16), true},  {Qel::PcmFormat(2, 44100, 16), true},
        {Qel::PcmFormat(1, 8000, 8), true},    {Qel::PcmFormat(6, 48000, 24), true},
        {Qel::PcmFormat(2, 96000, 32), true},  {Qel::PcmFormat(0, 22050, 16), false},
        {Qel::PcmFormat(9, 22050, 16), false}, {Qel::PcmFormat(1, 0, 16), false},
        {Qel::PcmFormat(1, 22050, 12), false},
    };
    for (const Case& c : cases) {
        SourceVoice* v = mixer.CreateSourceVoice(c.format);
        EXPECT_EQ(v != nullptr, c.ok) << c.format.channels << " ch " << c.format.samplesPerSec << " Hz "
                                      << c.format.bitsPerSample << " bits";
        if (v) v->DestroyVoice();
    }
    // Only the tag differs from a format accepted above, so the refusal can come from nothing
    // else.
    WaveFormat compressed = Qel::PcmFormat(1, 22050, 16);
    compressed.formatTag = 2;
    EXPECT_EQ(mixer.CreateSourceVoice(compressed), nullptr);
    WaveFormat badAlign = Qel::PcmFormat(2, 22050, 16);
    // Two channels of 16 bits need 4 bytes a frame, so 3 contradicts the other fields.
    badAlign.blockAlign = 3;
    EXPECT_EQ(mixer.CreateSourceVoice(badAlign), nullptr);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(Mixer, MixesAtTheOutputRateWithVolumeAndClipping) {
    Mixer mixer(8000);
    // As floats these are 0.5, -0.5, 0.25 and 0; at half volume the voice adds 0.25, -0.25, 0.125
    // and 0.
    const auto mono = Pcm16({16384, -16384, 8192, 0});
    SourceVoice* a = mixer.CreateSourceVoice(Qel::PcmFormat(1, 8000, 16));
    a->SubmitSourceBuffer(Buffer(mono, 0));
    a->SetVolume(0.5f);
    a->Start();
    const auto stereo = Pcm16({32767, -32768});  // one frame, left and right
    SourceVoice* b = mixer.CreateSourceVoice(Qel::PcmFormat(2, 8000, 16));
    b->SubmitSourceBuffer(Buffer(stereo, 0));
    b->SetVolume(2.0f);  // above 1 is allowed; the sum is clipped
    b->Start();

    // Six frames outlast both voices: the mono one has four, the stereo one a single frame.
    const auto out = Pump(mixer, 6);
    EXPECT_FLOAT_EQ(out[0], 1.0f);    // 0.25 + 2 * 1 clipped
    EXPECT_FLOAT_EQ(out[1], -1.0f);   // 0.25 - 2 clipped
    EXPECT_FLOAT_EQ(out[2], -0.25f);  // mono on both sides
    EXPECT_FLOAT_EQ(out[3], -0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.125f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
    EXPECT_FLOAT_EQ(out[8], 0.0f);  // both voices ran dry
    EXPECT_EQ(a->GetState().buffersQueued, 0u);
    // The two silent frames after the data do not count as played.
    EXPECT_EQ(a->GetState().samplesPlayed, 4u);
}

TEST(Mixer, ResamplesToTheOutputRate) {
    Mixer mixer(48000);
    // A constant signal stays 1000 when neighbouring samples are blended, so counting the non-zero
    // frames measures the length: 2205 / 22050 * 48000 = 4800. The 100 extra frames show that the
    // sound ends.
    std::vector<int16_t> samples(2205, 1000);
    const auto bytes = Pcm16(samples);  // 0.1 s at 22050 Hz
    SourceVoice* v = mixer.CreateSourceVoice(Qel::PcmFormat(1, 22050, 16));
    v->SubmitSourceBuffer(Buffer(bytes, 0));
    v->Start();
    const auto out = Pump(mixer, 4800 + 100);
    size_t heard = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0.0f) ++heard;
    EXPECT_NEAR(static_cast<double>(heard), 4800.0, 3.0);
    EXPECT_FLOAT_EQ(out[2 * 100], 1000.0f / 32768.0f);
}

TEST(Mixer, StoppedVoicesKeepTheirPlaceAndFlushEmptiesTheQueue) {
    Mixer mixer(8000);
    const auto bytes = Pcm16({100, 200, 300, 400, 500, 600});
    SourceVoice* v = mixer.CreateSourceVoice(Qel::PcmFormat(1, 8000, 16));
    v->SubmitSourceBuffer(Buffer(bytes, 0));
    EXPECT_FLOAT_EQ(Pump(mixer, 1)[0], 0.0f);  // not started
    v->Start();
    // Index 2 is the left side of the second frame.
    EXPECT_FLOAT_EQ(Pump(mixer, 2)[2], 200.0f / 32768.0f);
    v->Stop();
    EXPECT_FLOAT_EQ(Pump(mixer, 2)[0], 0.0f);
    v->Start();
    // The two frames pumped while stopped used up no samples, so 300 follows 200.
    EXPECT_FLOAT_EQ(Pump(mixer, 1)[0], 300.0f / 32768.0f);
    // The voice is still running here, with 400 to 600 unplayed; the flush drops them too.
    v->FlushSourceBuffers();
    EXPECT_EQ(v->GetState().buffersQueued, 0u);
    EXPECT_FLOAT_EQ(Pump(mixer, 1)[0], 0.0f);
}

TEST(Mixer, CallbacksComeInOrderAndMaySubmitStopOrFlushTheirOwnVoice) {
    Mixer mixer(8000);
    const auto one = Pcm16({1000, 1000});
    const auto two = Pcm16({2000, 2000});
    const auto three = Pcm16({3000, 3000});

    // A callback that queues the next buffer whenever one starts keeps the voice fed (buffers span many
    // mixing passes in use; here one pass is one frame).
    Recorder r;
    SourceVoice* v = mixer.CreateSourceVoice(Qel::PcmFormat(1, 8000, 16), &r);
    // The recorder has to exist before the voice, so the link back is made afterwards, but before
    // Start.
    r.voice = v;
    r.toSubmitOnStart = {Buffer(two, 2), Buffer(three, 3, kEndOfStream)};
    // Only buffer 1 is queued by hand: its start queues 2, and the start of 2 queues 3.
    v->SubmitSourceBuffer(Buffer(one, 1));
    v->Start();
    // Three buffers of two frames need six passes; the rest leave room for the closing callbacks.
    for (int i = 0; i < 10; ++i) Pump(mixer, 1);
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "start 3", "end 3", "stream end"}));

    // Stopping from the end callback leaves the next buffer queued; flushing removes it, and the start
    // that was due for it is dropped.
    Recorder s;
    SourceVoice* w = mixer.CreateSourceVoice(Qel::PcmFormat(1, 8000, 16), &s);
    s.voice = w;
    s.stopOnEnd = true;
    s.flushOnEnd = true;
    w->SubmitSourceBuffer(Buffer(one, 1));
    w->SubmitSourceBuffer(Buffer(two, 2));
    w->Start();
    for (int i = 0; i < 10; ++i) Pump(mixer, 1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"start 1", "end 1"}));
    EXPECT_FALSE(w->IsRunning());
    EXPECT_EQ(w->GetState().buffersQueued, 0u);
}

TEST(Mixer, CallbacksDueForADestroyedVoiceAreDropped) {
    Mixer mixer(8000);
    const auto one = Pcm16({1, 2});
    // Both voices start and end in the same pass; the first one's end callback destroys the second before
    // the second's callbacks are run.
    struct Destroyer : VoiceCallback {
        SourceVoice* victim = nullptr;
        void OnBufferEnd(void*) override {
            if (victim) victim->DestroyVoice();
            // Cleared so that a later buffer end cannot destroy the same voice twice.
            victim = nullptr;
        }
    } first;
    Recorder second;
    SourceVoice* a = mixer.CreateSourceVoice(Qel::PcmFormat(1, 8000, 16), &first);
    SourceVoice* b = mixer.CreateSourceVoice(Qel::PcmFormat(1, 8000, 16), &second);
    first.victim = b;
    a->SubmitSourceBuffer(Buffer(one, 1));
    b->SubmitSourceBuffer(Buffer(one, 1));
    a->Start();
    b->Start();
    // Four frames exceed the two in each buffer, so both ends fall into this single pass.
    Pump(mixer, 4);
    // Even the start of b's buffer is missing, as it was still waiting behind a's callbacks.
    EXPECT_TRUE(second.log.empty());
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}
