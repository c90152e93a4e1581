#pragma once
// Our own software mixer: source voices of any integer PCM format with queues of caller-owned buffers,
// started, stopped and flushed at will, each with a volume (above 1 allowed), mixed into interleaved
// stereo float at the output rate. The output device pulls from it (AudioOutput.h); tests pump it by hand.
//
// Threads: voice calls may come from any thread. Buffer callbacks run on the thread that mixes, between
// short mixing passes, without the mixing lock held, so a callback may submit to, stop or flush its own
// voice. Every callback runs under the callback lock; a control thread that takes the same lock knows that
// no callback runs meanwhile, and a callback that was due for a voice that has since been flushed or
// destroyed is dropped.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Qel::Audio {

// Buffer flag: the last buffer of a sound.
constexpr uint32_t kEndOfStream = 0x40;
// Format tag of integer PCM, the only kind the mixer plays.
constexpr uint16_t kFormatPcm = 1;
// The channel counts and rates the mixer plays.
constexpr uint16_t kMaxChannels = 8;
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 200000;

struct WaveFormat {
    uint16_t formatTag = kFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// A buffer of sample frames owned by the caller, who keeps it alive and unchanged until its end callback
// (or until the voice is flushed or destroyed).
struct AudioBuffer {
    uint32_t flags = 0;
    uint32_t audioBytes = 0;
    const uint8_t* audioData = nullptr;
    void* context = nullptr;
};

struct VoiceState {
    uint32_t buffersQueued = 0;  // the buffer that plays counts as queued
    uint64_t samplesPlayed = 0;  // sample frames played since the voice was created
};

class VoiceCallback {
public:
    virtual ~VoiceCallback() = default;
    // A buffer became the one that plays.
    virtual void OnBufferStart(void* context) { (void)context; }
    // A buffer has been played to its end and is no longer read.
    virtual void OnBufferEnd(void* context) { (void)context; }
    // A buffer flagged kEndOfStream has ended.
    virtual void OnStreamEnd() {}
};

class Mixer;

class SourceVoice {
public:
    static constexpr uint32_t kMaxQueued = 64;

    // False when the queue is full or the buffer has no data pointer.
    bool SubmitSourceBuffer(const AudioBuffer& buffer);
    void Start();
    // Stops consuming; the queue and the position in the current buffer are kept.
    void Stop();
    // Removes every queued buffer, the playing one included; no end callbacks are made for them.
    void FlushSourceBuffers();
    void SetVolume(float volume);
    float GetVolume() const;
    VoiceState GetState() const;
    bool IsRunning() const;
    const WaveFormat& format() const { return format_; }
    // Removes the voice from the mixer and deletes it; waits for a callback that is running to finish.
    void DestroyVoice();

private:
    friend class Mixer;
    struct Queued {
        AudioBuffer buffer;
        uint32_t frames = 0;
        bool started = false;
    };
    SourceVoice(Mixer* mixer, uint32_t id, const WaveFormat& format, VoiceCallback* callback);
    float Sample(const uint8_t* frame, int channel) const;
    void FrameAt(uint32_t index, float* left, float* right) const;

    Mixer* mixer_;
    uint32_t id_;
    WaveFormat format_;
    VoiceCallback* callback_;
    double step_;  // source frames per output frame
    Queued queue_[kMaxQueued];
    uint32_t head_ = 0;
    uint32_t count_ = 0;
    double position_ = 0.0;  // in frames, from the start of the head buffer
    uint64_t framesDone_ = 0;
    uint64_t flushCount_ = 0;
    float volume_ = 1.0f;
    bool running_ = false;
};

class Mixer {
public:
    static constexpr uint32_t kDefaultRate = 48000;
    static constexpr int kOutputChannels = 2;
    // Output frames mixed between two rounds of callbacks (about 5 ms at 48 kHz).
    static constexpr uint32_t kPassFrames = 256;

    explicit Mixer(uint32_t outputRate = kDefaultRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    uint32_t outputRate() const { return outputRate_; }

    // A new stopped voice, or null when the format is not integer PCM of 8, 16, 24 or 32 bits with 1 to
    // kMaxChannels channels, a block align of channels x bytes per sample and a rate of kMinRate to kMaxRate.
    SourceVoice* CreateSourceVoice(const WaveFormat& format, VoiceCallback* callback = nullptr);
    size_t VoiceCount() const;

    // Mixes frames of interleaved stereo into out (clipped to -1..1), running the buffer callbacks that
    // fall due between the passes.
    void Mix(float* out, uint32_t frames);

    // Held around every callback; see the file comment.
    std::recursive_mutex& CallbackLock() { return callbackLock_; }

private:
    friend class SourceVoice;
    enum class EventKind { BufferStart, BufferEnd, StreamEnd };
    struct Event {
        EventKind kind;
        uint32_t voiceId;
        uint64_t flushCount;
        void* context;
    };
    void MixVoice(SourceVoice& voice, float* out, uint32_t frames);
    void Settle(SourceVoice& voice);
    void Dispatch();
    void Destroy(SourceVoice* voice);

    uint32_t outputRate_;
    mutable std::mutex lock_;  // voices and their queues
    std::recursive_mutex callbackLock_;
    std::mutex pumpLock_;  // one Mix at a time
    std::vector<std::unique_ptr<SourceVoice>> voices_;
    std::vector<Event> events_;       // filled during a pass, under lock_
    std::vector<Event> dispatching_;  // the events of the last pass, run without lock_
    uint32_t nextId_ = 1;
};

}  // namespace Qel::Audio
