/*
 * Resamples the queued PCM of the running voices to the output rate and sums it into one stereo
 * float block. Mix works in short passes: under lock_, MixVoice walks each voice's ring of buffers
 * while Settle retires the played ones and records events; then, with lock_ released, Dispatch
 * turns those events into callbacks. Where locks nest, the order is pumpLock_, callbackLock_,
 * lock_; taking them the other way round could deadlock. Events carry a voice id and flush count
 * instead of a pointer, so they may outlive the voice they refer to.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qel::Audio {

// The step is the resampling ratio: a 24000 Hz source on a 48000 Hz output advances 0.5 frame per
// output frame, so every second output frame is interpolated.
SourceVoice::SourceVoice(Mixer* mixer, uint32_t id, const WaveFormat& format, VoiceCallback* callback)
    : mixer_(mixer),
      id_(id),
      format_(format),
      callback_(callback),
      step_(static_cast<double>(format.samplesPerSec) / mixer->outputRate()) {}

bool SourceVoice::SubmitSourceBuffer(const AudioBuffer& buffer) {
    if (!buffer.audioData && buffer.audioBytes > 0) return false;
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    if (count_ >= kMaxQueued) return false;
    // The free slot follows the last queued one, wrapping round the ring: with head_ 60 and count_
    // 10 it is slot 6.
    Queued& q = queue_[(head_ + count_) % kMaxQueued];
    q.buffer = buffer;
    q.frames = buffer.audioBytes / format_.blockAlign;  // a partial frame at the end is not played
    q.started = false;
    ++count_;
    return true;
}

void SourceVoice::Start() {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    running_ = true;
}

void SourceVoice::Stop() {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    running_ = false;
}

void SourceVoice::FlushSourceBuffers() {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    // Only whole frames are credited, so a flush at position 37.6 adds 37 and the fraction is
    // lost. running_ is left alone: a running voice plays the next buffer submitted without
    // another Start.
    framesDone_ += static_cast<uint64_t>(position_);
    head_ = 0;
    count_ = 0;
    position_ = 0.0;
    ++flushCount_;  // callbacks still due for the flushed buffers are dropped
}

void SourceVoice::SetVolume(float volume) {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    volume_ = volume;
}

float SourceVoice::GetVolume() const {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    return volume_;
}

VoiceState SourceVoice::GetState() const {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    // Settle moves finished frames from position_ to framesDone_, so the sum does not jump when
    // one buffer gives way to the next.
    return {count_, framesDone_ + static_cast<uint64_t>(position_)};
}

bool SourceVoice::IsRunning() const {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    return running_;
}

// The voice is deleted in this call, so the caller's pointer is dead once it returns.
void SourceVoice::DestroyVoice() { mixer_->Destroy(this); }

float SourceVoice::Sample(const uint8_t* p, int channel) const {
    switch (format_.bitsPerSample) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives about 0.992.
        case 8: return (static_cast<int>(p[channel]) - 128) * (1.0f / 128.0f);
        case 16: {
            const uint8_t* s = p + channel * 2;
            return static_cast<int16_t>(s[0] | (s[1] << 8)) * (1.0f / 32768.0f);
        }
        case 24: {
            const uint8_t* s = p + channel * 3;
            // The three bytes go into the top of the word so that the sign bit lands in place; the
            // division by 256 is exact because the low byte is zero. FF FF FF becomes -256, then
            // -1.
            const int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(s[0]) << 8 | static_cast<uint32_t>(s[1]) << 16 |
                                     static_cast<uint32_t>(s[2]) << 24);
            return static_cast<float>(v / 256) * (1.0f / 8388608.0f);
        }
        default: {
            const uint8_t* s = p + channel * 4;
            const int32_t v =
                static_cast<int32_t>(static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 8 |
                                     static_cast<uint32_t>(s[2]) << 16 | static_cast<uint32_t>(s[3]) << 24);
            return static_cast<float>(static_cast<double>(v) / 2147483648.0);
        }
    }
}

// The frame at index (counted from the start of the head buffer, possibly inside the next buffer); a mono
// source goes to both sides, further channels beyond the first two are not heard.
void SourceVoice::FrameAt(uint32_t index, float* left, float* right) const {
    uint32_t slot = head_;
    for (uint32_t n = 0; n < count_; ++n) {
        const Queued& q = queue_[slot];
        if (index < q.frames) {
            const uint8_t* frame = q.buffer.audioData + static_cast<size_t>(index) * format_.blockAlign;
            *left = Sample(frame, 0);
            *right = format_.channels > 1 ? Sample(frame, 1) : *left;
            return;
        }
        // Makes the index relative to the next buffer: index 100 with a head of 100 frames is
        // frame 0 of the one after it.
        index -= q.frames;
        slot = (slot + 1) % kMaxQueued;
    }
    *left = *right = 0.0f;
}

Mixer::Mixer(uint32_t outputRate) : outputRate_(outputRate ? outputRate : kDefaultRate) {
    // Both lists get the same room because Mix swaps them on each pass.
    events_.reserve(64);
    dispatching_.reserve(64);
}

Mixer::~Mixer() = default;

SourceVoice* Mixer::CreateSourceVoice(const WaveFormat& format, VoiceCallback* callback) {
    const uint16_t bits = format.bitsPerSample;
    if (format.formatTag != kFormatPcm || format.channels < 1 || format.channels > kMaxChannels) return nullptr;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
    // With the checks above, this guarantees a block align of at least 1, which SubmitSourceBuffer
    // divides by and FrameAt relies on to stay inside the buffer.
    if (format.blockAlign != format.channels * (bits / 8)) return nullptr;
    if (format.samplesPerSec < kMinRate || format.samplesPerSec > kMaxRate) return nullptr;
    std::lock_guard<std::mutex> lock(lock_);
    voices_.emplace_back(new SourceVoice(this, nextId_++, format, callback));
    return voices_.back().get();
}

size_t Mixer::VoiceCount() const {
    std::lock_guard<std::mutex> lock(lock_);
    return voices_.size();
}

void Mixer::Destroy(SourceVoice* voice) {
    // Declared outside the locked block so that the voice is deleted after both locks are
    // released.
    std::unique_ptr<SourceVoice> doomed;
    {
        // Waits for a callback running on another thread; as the lock is recursive, a callback may
        // still destroy its own voice.
        std::lock_guard<std::recursive_mutex> callbacks(callbackLock_);
        std::lock_guard<std::mutex> lock(lock_);
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const auto& v) { return v.get() == voice; });
        if (it == voices_.end()) return;
        doomed = std::move(*it);
        voices_.erase(it);
    }
}

// Ends every buffer the position has passed and starts the next; called under lock_.
void Mixer::Settle(SourceVoice& v) {
    // A loop, since one step can pass several very short buffers, and empty ones end at once. The
    // overshoot carries over: position 100.5 in a 100-frame buffer becomes 0.5 in the next.
    while (v.count_ > 0 && v.position_ >= v.queue_[v.head_].frames) {
        const SourceVoice::Queued ended = v.queue_[v.head_];
        v.position_ -= ended.frames;
        v.framesDone_ += ended.frames;
        v.head_ = (v.head_ + 1) % SourceVoice::kMaxQueued;
        --v.count_;
        events_.push_back({EventKind::BufferEnd, v.id_, v.flushCount_, ended.buffer.context});
        if (ended.buffer.flags & kEndOfStream) events_.push_back({EventKind::StreamEnd, v.id_, v.flushCount_, nullptr});
        if (v.count_ > 0) {
            v.queue_[v.head_].started = true;
            events_.push_back({EventKind::BufferStart, v.id_, v.flushCount_, v.queue_[v.head_].buffer.context});
        }
    }
    // With nothing left to play, the overshoot is dropped so that the next buffer submitted starts
    // at its first frame.
    if (v.count_ == 0) v.position_ = 0.0;
}

void Mixer::MixVoice(SourceVoice& v, float* out, uint32_t frames) {
    if (!v.running_ || v.count_ == 0) return;
    SourceVoice::Queued& head = v.queue_[v.head_];
    // Covers a buffer that reached the head without Settle, by being submitted to an empty queue.
    // The flag keeps a Stop and Start in mid-buffer from reporting the start twice.
    if (!head.started) {
        head.started = true;
        events_.push_back({EventKind::BufferStart, v.id_, v.flushCount_, head.buffer.context});
    }
    const float volume = v.volume_;
    for (uint32_t i = 0; i < frames; ++i) {
        Settle(v);
        // A dry queue leaves the rest of the pass without this voice, which stays running and
        // resumes when a buffer arrives.
        if (v.count_ == 0) break;
        const uint32_t index = static_cast<uint32_t>(v.position_);
        const float frac = static_cast<float>(v.position_ - index);
        float l0, r0;
        v.FrameAt(index, &l0, &r0);
        float l = l0, r = r0;
        if (frac > 0.0f) {
            // Linear interpolation towards the next frame; at the end of the queue the last frame holds.
            float l1 = l0, r1 = r0;
            if (index + 1 < v.queue_[v.head_].frames || v.count_ > 1) v.FrameAt(index + 1, &l1, &r1);
            l = l0 + (l1 - l0) * frac;
            r = r0 + (r1 - r0) * frac;
        }
        out[2 * i] += l * volume;
        out[2 * i + 1] += r * volume;
        v.position_ += v.step_;
    }
    // Reports a buffer used up by the last output frame in this pass, so its callback can queue
    // more before the next one.
    Settle(v);
}

void Mixer::Dispatch() {
    for (const Event& e : dispatching_) {
        // Taken before the lookup and held through the call, so a thread that flushes under this
        // lock cannot have a stale callback slip in afterwards. lock_ covers the lookup alone, as
        // callbacks call voice methods that take it.
        std::lock_guard<std::recursive_mutex> callbacks(callbackLock_);
        VoiceCallback* callback = nullptr;
        {
            std::lock_guard<std::mutex> lock(lock_);
            for (const auto& v : voices_) {
                if (v->id_ == e.voiceId) {
                    // Looked up afresh for each event because an earlier callback may have flushed
                    // the voice: an event recorded at count 2 is dropped once the count is 3.
                    if (v->flushCount_ == e.flushCount) callback = v->callback_;
                    break;
                }
            }
        }
        if (!callback) continue;
        switch (e.kind) {
            case EventKind::BufferStart: callback->OnBufferStart(e.context); break;
            case EventKind::BufferEnd: callback->OnBufferEnd(e.context); break;
            case EventKind::StreamEnd: callback->OnStreamEnd(); break;
        }
    }
    // Must be empty before the next swap, or old events would be delivered again.
    dispatching_.clear();
}

void Mixer::Mix(float* out, uint32_t frames) {
    // Held through the callbacks too and not recursive, so a callback must not call Mix.
    std::lock_guard<std::mutex> pump(pumpLock_);
    std::fill(out, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    for (uint32_t done = 0; done < frames;) {
        // 600 frames run as passes of 256, 256 and 88, giving callbacks a chance to refill queues
        // in between.
        const uint32_t n = std::min(kPassFrames, frames - done);
        {
            std::lock_guard<std::mutex> lock(lock_);
            for (const auto& v : voices_) MixVoice(*v, out + static_cast<size_t>(done) * kOutputChannels, n);
            dispatching_.swap(events_);
        }
        Dispatch();
        done += n;
    }
    // Clipped only after all voices are summed, so 0.8 + 0.8 - 0.7 comes out as 0.9 rather than
    // 0.3.
    for (size_t i = 0; i < static_cast<size_t>(frames) * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace Qel::Audio
