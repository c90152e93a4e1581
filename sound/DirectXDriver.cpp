/*
 * Runs the sound engine: one mixer and output, sound effects kept by handle, and music streams in
 * a fixed set of slots. Initialize brings up the output's subsystem, the mixer and the device
 * before it fills the slots, and Shutdown undoes this in reverse. PlaySe registers a voice that
 * Update later reaps; music needs LoadStreamList, then PrepareStream for a slot, then PlaySlot.
 * Update has to be called regularly, as it services the streams and closes those that
 * PrepareStream moved out of their slots to fade.
 */
#include "sound/DirectXDriver.h"

#include <new>

#include "platform/FileIO.h"
#include "sound/Debug.h"
#include "sound/Exception.h"
#include "sound/MemDecode.h"
#include "sound/Stream.h"

namespace Qel::Core {

CDirectXDriver::CDirectXDriver() = default;

CDirectXDriver::~CDirectXDriver() {
    if (initialized_ || mixer_ || deviceOpen_ || subsystemUp_) Shutdown();
}

bool CDirectXDriver::Initialize() {
    try {
        // Checked in a try of its own: the second catch releases the engine, which would silence a
        // driver that is already running.
        if (initialized_) QEL_THROW("this class is Initialized.");
    } catch (const Util::CException& e) {
        errorText_ = e.GetText();
        return false;
    }
    try {
        mixer_.reset();
        deviceOpen_ = false;
        // Kept so that the shutdown calls go to the same output even if SetAudioOutput installs
        // another meanwhile.
        output_ = &Audio::CurrentAudioOutput();
        if (!output_->InitializeSubsystem()) QEL_THROW("CoInitializeEx Failed.");
        subsystemUp_ = true;
        mixer_.reset(new (std::nothrow) Audio::Mixer(Audio::Mixer::kDefaultRate));
        if (!mixer_) QEL_THROW("XAudio2Create Failed.");
        if (!output_->GetDeviceDetails(&details_)) QEL_THROW("GetDeviceDetails Failed.");
        if (!output_->Open(mixer_.get())) QEL_THROW("CreateMasteringVoice Failed.");
        deviceOpen_ = true;
        for (auto& stream : streams_) stream = std::make_unique<CStream>(mixer_.get(), this);
        initialized_ = true;
        return true;
    } catch (const Util::CException& e) {
        errorText_ = std::string(e.GetText()).substr(0, 255);
        ReleaseEngine();
        // A subsystem that failed to start must not be shut down, or the output's count of its
        // users would go wrong.
        if (subsystemUp_) output_->ShutdownSubsystem();
        subsystemUp_ = false;
        return false;
    }
}

void CDirectXDriver::ReleaseEngine() {
    // The device pulls from the mixer on its own thread, and Close returns only when that has
    // ended, so the mixer may be freed only afterwards.
    if (deviceOpen_ && output_) output_->Close();
    deviceOpen_ = false;
    mixer_.reset();
}

// The voice was given a bare pointer into pcm, so it has to be gone before the bytes are freed.
void CDirectXDriver::DestroySeVoice(SeVoice& entry) {
    entry.voice->Stop();
    entry.voice->DestroyVoice();
    entry.pcm.reset();
}

void CDirectXDriver::Shutdown() {
    for (auto& [handle, entry] : voices_) DestroySeVoice(entry);
    voices_.clear();
    // The slots are left null, so GetStream finds nothing until Initialize fills them again. The
    // streams are closed while the mixer they were built on still exists.
    for (auto& stream : streams_) fadingOut_.push_back(std::move(stream));
    for (auto& stream : fadingOut_) {
        if (!stream) continue;
        // A playing stream still fades out over one tick, but no longer than that.
        stream->CutFade();
        stream->Close();
    }
    fadingOut_.clear();
    ReleaseEngine();
    if (subsystemUp_ && output_) output_->ShutdownSubsystem();
    subsystemUp_ = false;
    initialized_ = false;
}

void CDirectXDriver::Update() {
    ReapVoices();
    for (auto& stream : streams_) {
        if (!stream) continue;
        const int state = stream->GetState();
        if (state != CStream::kIdle && state != CStream::kPaused && state != CStream::kStopped) stream->Service();
    }
    for (auto it = fadingOut_.begin(); it != fadingOut_.end();) {
        CStream& stream = **it;
        // Service can end the fade, which is why the state is read again below.
        if (stream.GetState() == CStream::kFadingToStop) stream.Service();
        // Stopped by its fade or by the end of its data: closing it no longer waits for anything.
        if (stream.GetState() != CStream::kFadingToStop) {
            stream.Close();
            it = fadingOut_.erase(it);
        } else {
            ++it;
        }
    }
}

uint64_t CDirectXDriver::PlaySe(const SoundHolder& sound) {
    if (!mixer_) return 0;
    Audio::SourceVoice* voice = mixer_->CreateSourceVoice(sound.GetFormat(), nullptr);
    if (!voice) {
        DebugPrint("Qel : ");
        DebugPrint("CDirectXDriver::PlaySe CreateSourceVoice failed (channels %d, rate %d, bits %d)\n",
                   sound.GetChannels(), sound.GetSampleRate(), sound.GetBitsPerSample());
        return 0;
    }
    std::unique_ptr<uint8_t[]> pcm = sound.GetPcm();
    if (!pcm) {
        // Without a handle nothing could reach this voice again, so it is destroyed here.
        voice->DestroyVoice();
        return 0;
    }
    Audio::AudioBuffer buffer;
    buffer.flags = Audio::kEndOfStream;
    buffer.audioBytes = static_cast<uint32_t>(sound.GetPcmLength());
    buffer.audioData = pcm.get();
    voice->SubmitSourceBuffer(buffer);
    voice->SetVolume(seVolume_ * 1.0f);
    voice->Start();
    const uint64_t handle = ++nextHandle_;
    // Moving the unique_ptr leaves the bytes where they are, so the address already submitted to
    // the voice stays valid as long as the entry lives.
    voices_[handle] = SeVoice{voice, std::move(pcm)};
    return handle;
}

void CDirectXDriver::StopSe(uint64_t handle) {
    auto it = voices_.find(handle);
    if (it == voices_.end()) return;
    DestroySeVoice(it->second);
    voices_.erase(it);
}

int CDirectXDriver::ReapVoices() {
    int playing = 0;
    for (auto it = voices_.begin(); it != voices_.end();) {
        // An empty queue means the sound has played to its end, since PlaySe submits just one
        // buffer.
        if (it->second.voice->GetState().buffersQueued == 0) {
            DestroySeVoice(it->second);
            it = voices_.erase(it);
        } else {
            ++playing;
            ++it;
        }
    }
    return playing;
}

void CDirectXDriver::ApplySeVolume() {
    for (auto& [handle, entry] : voices_) entry.voice->SetVolume(seVolume_);
}

const Audio::SourceVoice* CDirectXDriver::FindSeVoice(uint64_t handle) const {
    auto it = voices_.find(handle);
    return it == voices_.end() ? nullptr : it->second.voice;
}

CStream* CDirectXDriver::GetStream(int slot) const {
    // The cast turns a negative slot into a huge number, so one comparison covers both ends: -1
    // becomes 4294967295.
    return static_cast<unsigned>(slot) < kStreamSlots ? streams_[slot].get() : nullptr;
}

bool CDirectXDriver::LoadStreamList(const std::string& dir) {
    streamDir_ = dir.substr(0, 255);
    // The name is appended as it stands, so dir must end with a separator: "bgm/" gives
    // "bgm/stream.dat".
    const std::string path = streamDir_ + "stream.dat";
    // The start-up goes on without a list; said here, or the only trace would be every later request's id
    // message.
    const auto bytes = platform::ReadWholeFile(path);
    if (!bytes) {
        DebugPrint("Qel : ");
        DebugPrint("CDirectXDriver::LoadStreamList %s cannot be read\n", path.c_str());
        return false;
    }
    if (!ParseStreamList(bytes->data(), bytes->size(), streamDir_, &streamList_)) {
        DebugPrint("Qel : ");
        DebugPrint("CDirectXDriver::LoadStreamList %s is no music list\n", path.c_str());
        return false;
    }
    return true;
}

bool CDirectXDriver::PrepareStream(int id, int slot) {
    if (static_cast<unsigned>(slot) >= kStreamSlots) {
        DebugPrint("Qel : ");
        DebugPrint("存在しないStreamSlotで再生を仕様としました( %d )\n", slot);
        return false;
    }
    if (static_cast<unsigned>(id) >= streamList_.size()) {
        DebugPrint("Qel : ");
        DebugPrint("存在しないStreamIDを叩こうとしました ( %d )\n", id);
        return false;
    }
    CStream* stream = streams_[slot].get();
    if (!stream) return false;
    const StreamRecord& record = streamList_[static_cast<size_t>(id)];
    if (!record.usable) {
        DebugPrint("Qel : ");
        DebugPrint("CDirectXDriver::PrepareStream record %d was skipped when the list was read\n", id);
        return false;
    }
    const int state = stream->GetState();
    if (state == CStream::kPlaying || state == CStream::kFadingToStop) {
        // Closing it here would sleep through its whole fade (a fade-in still running first) on the calling
        // thread, the game's main thread at every change of scene. It goes on sounding as the close would have
        // let it, serviced by Update, and the slot takes a new stream.
        auto fresh = std::make_unique<CStream>(mixer_.get(), this);
        // fresh exists before the slot gives up its stream, so an allocation that throws leaves
        // the slot as it was.
        stream->Stop(1);
        fadingOut_.push_back(std::move(streams_[slot]));
        streams_[slot] = std::move(fresh);
        stream = streams_[slot].get();
    } else {
        // In the remaining states the stream object is closed and used again for the new record.
        stream->Close();
    }
    return stream->Open(record);
}

void CDirectXDriver::PlaySlot(int slot, int fadeInTicks, bool loop) {
    CStream* stream = GetStream(slot);
    if (!stream) return;
    stream->Play(fadeInTicks);
    stream->SetLoop(loop);
}

void CDirectXDriver::PauseSlot(int slot, int fadeOutTicks) {
    if (CStream* stream = GetStream(slot)) stream->Pause(fadeOutTicks);
}

void CDirectXDriver::StopSlot(int slot, int fadeOutTicks) {
    if (CStream* stream = GetStream(slot)) stream->Stop(fadeOutTicks);
}

// Gives -1 when the slot is out of range or holds no stream.
int CDirectXDriver::GetSlotState(int slot) const {
    const CStream* stream = GetStream(slot);
    return stream ? stream->GetState() : -1;
}

}  // namespace Qel::Core
