#pragma once
// One music stream: a file decoder feeding one mixer voice through two alternating 4096-byte buffers,
// refilled when a buffer starts to play, with fades, pause, stop and the back end's stream volume.
//
// States: 0 idle (closed, or opened and primed), 3 playing, 4 fading out to a pause, 5 paused, 6 fading
// out to a stop, 7 stopped (rewound and primed).
//
// The buffer callbacks run on the mixing thread; every other call comes under the sound lock. Both sides
// hold the mixer's callback lock while they touch the decoder, the buffers and the state, so a refill is
// never cut into by a rewind, an open or a close.
#include <atomic>
#include <cstdint>
#include <memory>

#include "sound/Mixer.h"
#include "sound/StreamDecoder.h"

namespace Qel::Core {

class CDirectXDriver;
class CStream;

class StreamCallback : public Audio::VoiceCallback {
public:
    explicit StreamCallback(CStream* stream) : stream_(stream) {}
    void OnBufferStart(void* context) override;
    void OnBufferEnd(void* context) override;

private:
    CStream* stream_;
};

class CStream {
public:
    static constexpr uint32_t kBufferBytes = 4096;
    enum State { kIdle = 0, kPlaying = 3, kFadingToPause = 4, kPaused = 5, kFadingToStop = 6, kStopped = 7 };

    CStream(Audio::Mixer* engine, CDirectXDriver* backEnd);
    virtual ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Opens the record's file and queues its first buffer; false (stream closed) on failure.
    bool Open(const StreamRecord& record);
    // Releases the voice, the decoder and the buffers. A stream playing or fading out to a stop fades out first,
    // in 16 ms sleeps on the calling thread (one tick when playing; a fade-in still running ends first), so
    // the back end closes a sounding stream this way only at its shutdown, after cutting its fade.
    void Close();
    void Play(int fadeInTicks);
    void Pause(int fadeOutTicks);
    void Stop(int fadeOutTicks);
    // One fade and volume step.
    void Service();
    // Cuts a running fade short: a fade-in stops where it stands and a fade-out to a stop ends at the next
    // service step. The back end's shutdown does this before it closes a stream, so the program's exit never
    // waits out a long fade in real time.
    void CutFade();
    int GetState() const { return state_.load(); }
    void SetLoop(bool loop);

    // The buffer callbacks' work.
    void FillAndSubmit();
    void Rewind();
    void OnBufferEnd();

    // For tests and diagnostics.
    float fade() const { return fade_; }
    float appliedVolume() const { return appliedVolume_; }
    const Audio::SourceVoice* voice() const { return voice_; }
    DecodeBase* decoder() const { return decoder_.get(); }
    bool ended() const { return ended_; }

private:
    enum FadeFlags : uint32_t { kFadingIn = 1, kFadingOut = 2 };
    void StopNow();
    void DestroyVoice();

    Audio::Mixer* engine_;
    CDirectXDriver* backEnd_;
    Audio::SourceVoice* voice_ = nullptr;
    std::unique_ptr<DecodeBase> decoder_;
    int bufferCounter_ = 0;
    std::unique_ptr<uint8_t[]> buffers_[2];
    std::atomic<int> state_{kIdle};
    Audio::AudioBuffer descriptors_[2];
    std::unique_ptr<StreamCallback> callback_;
    float fade_ = 0.0f;
    float appliedVolume_ = 0.0f;
    uint32_t fadeInTicks_ = 0;
    uint32_t fadeOutTicks_ = 0;
    uint32_t fadeFlags_ = 0;
    bool loop_ = true;
    bool ended_ = false;
    bool failed_ = false;  // the decoder could not read on: the stream stops even when it loops
};

}  // namespace Qel::Core
