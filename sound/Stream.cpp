#include "sound/Stream.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "sound/Debug.h"
#include "sound/DirectXDriver.h"
#include "sound/Exception.h"

namespace Qel::Core {

using Guard = std::lock_guard<std::recursive_mutex>;

void StreamCallback::OnBufferStart(void*) { stream_->FillAndSubmit(); }
void StreamCallback::OnBufferEnd(void*) { stream_->OnBufferEnd(); }

CStream::CStream(Audio::Mixer* engine, CDirectXDriver* backEnd)
    : engine_(engine), backEnd_(backEnd), callback_(std::make_unique<StreamCallback>(this)) {}

CStream::~CStream() {
    // The back end closes a stream before deleting it; a voice left over must not call into a dead stream.
    Guard guard(engine_->CallbackLock());
    DestroyVoice();
}

void CStream::DestroyVoice() {
    if (!voice_) return;
    voice_->Stop();
    voice_->DestroyVoice();
    voice_ = nullptr;
}

bool CStream::Open(const StreamRecord& record) {
    Guard guard(engine_->CallbackLock());
    try {
        bufferCounter_ = 0;
        std::unique_ptr<DecodeBase> decoder;
        if (record.formatKind == kStreamPcm) {
            decoder = std::make_unique<DecodeWave>();
        } else if (record.formatKind == kStreamOgg) {
            decoder = std::make_unique<DecodeOgg>();
        } else {
            QEL_THROW("QelStream : 対応フォーマットではありませんでした");
        }
        if (!decoder->Open(record)) QEL_THROW("QelStream : セットアップに失敗いたしました");
        DestroyVoice();
        decoder_ = std::move(decoder);
        voice_ = engine_->CreateSourceVoice(decoder_->GetRecord().Format(), callback_.get());
        if (!voice_) {
            // A format the mixer cannot play: the stream stays closed.
            decoder_.reset();
            buffers_[0].reset();
            buffers_[1].reset();
            state_ = kIdle;
            QEL_THROW("QelStream : CreateSourceVoice Failed.");
        }
        for (int i = 0; i < 2; ++i) {
            buffers_[i].reset(new uint8_t[kBufferBytes]());
            descriptors_[i] = Audio::AudioBuffer{0, kBufferBytes, buffers_[i].get(), nullptr};
        }
        // Cleared before the first read, so a file that fails at once is known to have failed: played, it ends
        // after that silent buffer instead of asking the broken decoder again.
        ended_ = false;
        failed_ = false;
        FillAndSubmit();
        state_ = kIdle;
        return true;
    } catch (const Util::CException& e) {
        DebugPrint("Qel : ");
        DebugPrint(" *** Stream Error : %s *** \n", e.GetText());
        return false;
    }
}

void CStream::FillAndSubmit() {
    Guard guard(engine_->CallbackLock());
    if (!voice_ || !decoder_) return;
    ++bufferCounter_;
    const int i = bufferCounter_ % 2;
    if (!decoder_->Read(buffers_[i].get(), kBufferBytes, loop_, &ended_)) {
        std::puts("***Stream Error***");
        failed_ = true;
        ended_ = true;
    }
    voice_->SubmitSourceBuffer(descriptors_[i]);
}

void CStream::OnBufferEnd() {
    Guard guard(engine_->CallbackLock());
    // A stream whose decoder failed stops even when it loops, instead of replaying what is left. The end of the
    // data ends the music during a fade-out too: left running, the decoder would start the file again (or
    // repeat its last buffer) under the fade.
    if (!ended_ || (loop_ && !failed_)) return;
    const int state = GetState();
    if (state != kPlaying && state != kFadingToPause && state != kFadingToStop) return;
    fadeFlags_ &= ~(kFadingIn | kFadingOut);
    StopNow();
}

void CStream::Rewind() {
    Guard guard(engine_->CallbackLock());
    if (!voice_ || !decoder_) return;
    voice_->FlushSourceBuffers();
    bufferCounter_ = 0;
    decoder_->Rewind();
    // The end of the data lies behind us again, so a stream that ended plays anew.
    ended_ = false;
    failed_ = false;
    FillAndSubmit();
}

void CStream::Play(int fadeInTicks) {
    Guard guard(engine_->CallbackLock());
    if (state_ == kPlaying || !voice_) return;
    const float volume = backEnd_->StreamVolume();
    if (fadeInTicks > 0) {
        appliedVolume_ = 0.0f;
        fade_ = 0.0f;
        voice_->SetVolume(volume * 0.0f);
        fadeFlags_ |= kFadingIn;
        fadeInTicks_ = static_cast<uint32_t>(fadeInTicks);
    } else {
        appliedVolume_ = 1.0f;
        fade_ = 1.0f;
        voice_->SetVolume(volume * 1.0f);
        fadeFlags_ &= ~kFadingIn;
    }
    fadeFlags_ &= ~kFadingOut;
    voice_->Start();
    state_ = kPlaying;
}

void CStream::Pause(int fadeOutTicks) {
    Guard guard(engine_->CallbackLock());
    if (state_ != kPlaying) return;
    if (fadeOutTicks <= 0) {
        fadeFlags_ &= ~kFadingIn;
        voice_->Stop();
        state_ = kPaused;
    } else {
        fadeFlags_ |= kFadingOut;
        fadeOutTicks_ = static_cast<uint32_t>(fadeOutTicks);
        state_ = kFadingToPause;
    }
}

void CStream::Stop(int fadeOutTicks) {
    Guard guard(engine_->CallbackLock());
    if (state_ != kPlaying) return;
    if (fadeOutTicks <= 0) {
        fadeFlags_ &= ~kFadingIn;
        StopNow();
    } else {
        fadeFlags_ |= kFadingOut;
        fadeOutTicks_ = static_cast<uint32_t>(fadeOutTicks);
        state_ = kFadingToStop;
    }
}

void CStream::StopNow() {
    voice_->Stop();
    Rewind();
    state_ = kStopped;
}

void CStream::Service() {
    Guard guard(engine_->CallbackLock());
    if (!voice_) return;
    if (fadeFlags_ & kFadingIn) {
        fade_ += 1.0f / static_cast<float>(fadeInTicks_);
        if (fade_ > 1.0f) fade_ = 1.0f;
        if (!(fade_ < 1.0f)) fadeFlags_ &= ~kFadingIn;
    } else if (fadeFlags_ & kFadingOut) {
        fade_ -= 1.0f / static_cast<float>(fadeOutTicks_);
        if (fade_ < 0.0f) fade_ = 0.0f;
        if (fade_ == 0.0f) {
            fadeFlags_ &= ~kFadingOut;
            if (state_ == kFadingToStop) {
                StopNow();
            } else {
                voice_->Stop();
                state_ = kPaused;
            }
            return;
        }
    }
    const float v = backEnd_->StreamVolume() * fade_;
    if (std::fabs(appliedVolume_ - v) > 0.0001f) {
        voice_->SetVolume(v);
        appliedVolume_ = v;
    }
}

void CStream::CutFade() {
    Guard guard(engine_->CallbackLock());
    fadeFlags_ &= ~kFadingIn;
    if (fadeFlags_ & kFadingOut) fadeOutTicks_ = 1;
}

void CStream::SetLoop(bool loop) {
    Guard guard(engine_->CallbackLock());
    loop_ = loop;
}

void CStream::Close() {
    const int state = GetState();
    if (state == kPlaying || state == kFadingToStop) {
        Stop(1);
        // The fade runs here, on the calling thread, without the callback lock, so the music keeps being
        // fed until it is silent.
        do {
            Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        } while (GetState() == kFadingToStop);
    }
    Guard guard(engine_->CallbackLock());
    DestroyVoice();
    decoder_.reset();
    buffers_[0].reset();
    buffers_[1].reset();
    state_ = kIdle;
}

}  // namespace Qel::Core
