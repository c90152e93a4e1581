/*
 * Passes effect and music requests to the back end and decides which of two stream slots a music
 * plays on. Play may first pause or stop the current music, then goes to Resume or PlayNew; Resume
 * itself falls back to PlayNew when the asked id is not the paused one. PlayNew either starts the
 * music at once or leaves it in pending_, and Update starts it through RunPendingSwitch when the
 * current slot has gone quiet. Playback and volume requests have no effect until Initialize has
 * succeeded.
 */
#include "sound/SoundDriver.h"

#include "sound/Debug.h"
#include "sound/DirectXDriver.h"
#include "sound/MemDecode.h"
#include "sound/Stream.h"

namespace Qel::Core {

CSoundDriver::CSoundDriver() = default;

CSoundDriver::~CSoundDriver() { Finalize(); }

bool CSoundDriver::Initialize() {
    // A failed attempt keeps the back end object, so GetLastError can still report the reason and
    // another call tries again on the same object.
    if (!backEnd_) backEnd_ = std::make_unique<CDirectXDriver>();
    initialized_ = backEnd_->Initialize();
    return initialized_;
}

std::string CSoundDriver::GetLastError() const { return backEnd_ ? backEnd_->GetErrorText() : std::string(); }

void CSoundDriver::Finalize() {
    if (backEnd_) {
        backEnd_->Shutdown();
        backEnd_.reset();
    }
    // PlaySe hands the back end references to these holders, so they are released only after the
    // back end is gone.
    seTable_.clear();
    initialized_ = false;
}

void CSoundDriver::SetStreamDirectory(const std::string& dir) {
    if (initialized_) backEnd_->LoadStreamList(dir);
}

void CSoundDriver::RegisterSe(const void* data, size_t size, int id) {
    if (!initialized_) return;
    auto holder = std::make_unique<SoundHolder>();
    // Data that cannot be decoded leaves the id free for a later registration.
    if (!holder->DecodeSe(static_cast<const uint8_t*>(data), size)) return;
    seTable_.emplace(id, std::move(holder));  // an id already taken keeps its first sound
}

uint64_t CSoundDriver::PlaySe(int id) {
    if (!initialized_) return kNoDriver;
    auto it = seTable_.find(id);
    // An unknown id gives 0, so a caller can tell it from the kNoDriver of a driver that is not
    // running.
    if (it == seTable_.end()) return 0;
    return backEnd_->PlaySe(*it->second);
}

void CSoundDriver::StopSe(uint64_t handle) {
    if (initialized_) backEnd_->StopSe(handle);
}

void CSoundDriver::Update() {
    if (!initialized_) return;
    // The back end goes first, so the switch check sees the slot states this update leaves behind.
    backEnd_->Update();
    RunPendingSwitch();
}

// -1 lies outside the volume range of 0 to 1 and so marks a driver that is not running.
float CSoundDriver::GetSeVolume() const { return initialized_ ? backEnd_->SeVolume() : -1.0f; }

float CSoundDriver::GetStreamVolume() const { return initialized_ ? backEnd_->StreamVolume() : -1.0f; }

void CSoundDriver::SetSeVolume(float v) {
    if (!initialized_) return;
    if (v < 0.0f || v > 1.0f) {
        DebugPrint("Qel : ");
        DebugPrint("SeVolumeにおかしな値を入れようとしました -> %f\n", v);
    }
    backEnd_->SetSeVolumeValue(v);
    backEnd_->ApplySeVolume();
}

void CSoundDriver::SetStreamVolume(float v) {
    if (!initialized_) return;
    if (v < 0.0f || v > 1.0f) {
        DebugPrint("Qel : ");
        DebugPrint("StreamVolumeにおかしな値を入れようとしました -> %f\n", v);
    }
    // No apply step is needed as for the effects: CStream::Service reads the back end's stream
    // volume at each step and passes a change to its voice.
    backEnd_->SetStreamVolumeValue(v);
}

namespace {
// The slot after slot among 0 and 1: -1 and 1 give 0, 0 gives 1.
int NextSlot(int slot) { return slot == 0 ? 1 : 0; }
}  // namespace

void CSoundDriver::PlayNew(int id, int fadeInTicks, bool loop) {
    if (!initialized_) return;
    // With current slot 0 and nothing paused, slot 1 plays at once. With current 0 and paused 1,
    // the search goes from 1 back to 0, meets the current music and must wait. Right after
    // PauseBgm both are 0, so slot 1 is free.
    int s = NextSlot(current_.slot);
    if (paused_.slot >= 0) {
        while (s == paused_.slot) s = NextSlot(s);
        if (s == current_.slot) {
            // The only free slot still carries the current music: Update switches once it is quiet.
            switchPending_ = true;
            // There is one waiting request: a newer one replaces it.
            pending_ = {id, s, fadeInTicks, loop};
            return;
        }
    }
    if (!backEnd_->PrepareStream(id, s)) return;
    current_ = {id, s, fadeInTicks, loop};
    switchPending_ = false;
    backEnd_->PlaySlot(s, fadeInTicks, loop);
}

void CSoundDriver::Resume(int id, int fadeInTicks, bool loop) {
    if (!initialized_) return;
    // The slot test keeps an id of -1 from matching an empty paused_ record.
    if (paused_.slot >= 0 && id == paused_.id) {
        // PrepareStream is left out on purpose here, because the slot still holds the paused
        // stream at its old position.
        backEnd_->PlaySlot(paused_.slot, fadeInTicks, loop);
        current_.id = paused_.id;
        current_.slot = paused_.slot;
        current_.loop = loop;
        switchPending_ = false;
        // Comes after the copies above, which still read paused_.
        ForgetPaused();
        pending_.id = -1;
        pending_.slot = -1;
        pending_.fadeIn = 0;
    } else {
        PlayNew(id, fadeInTicks, loop);
    }
}

void CSoundDriver::ResumePaused(bool loop, int fadeInTicks) {
    if (!initialized_) return;
    if (paused_.id >= 0) Resume(paused_.id, fadeInTicks, loop);
}

void CSoundDriver::Play(int id, bool resume, bool loop, int kind, int fadeInTicks, int fadeOutTicks) {
    if (!initialized_) return;
    // A music already fading out is left to its fade. Pausing comes before the choice below,
    // because Resume compares with paused_ and PlayNew avoids its slot.
    if (backEnd_->GetSlotState(current_.slot) == CStream::kPlaying) {
        if (kind == 5)
            PauseBgm(fadeOutTicks);
        else if (kind == 7)
            StopBgm(fadeOutTicks);
    }
    if (resume)
        Resume(id, fadeInTicks, loop);
    else
        PlayNew(id, fadeInTicks, loop);
}

void CSoundDriver::PauseBgm(int fadeOutTicks) {
    if (!initialized_) return;
    backEnd_->PauseSlot(current_.slot, fadeOutTicks);
    paused_.id = current_.id;
    paused_.slot = current_.slot;
    // The switch flag stays: the update that would have switched clears the current music instead.
    pending_.id = -1;
    pending_.slot = -1;
    pending_.fadeIn = -1;
}

void CSoundDriver::StopBgm(int fadeOutTicks) {
    if (!initialized_) return;
    // current_ keeps its slot, so a following PlayNew tries the other one and the fade-out can run
    // on.
    backEnd_->StopSlot(current_.slot, fadeOutTicks);
    pending_.id = -1;
    pending_.slot = -1;
    pending_.fadeIn = -1;
}

void CSoundDriver::ForgetPaused() {
    paused_.id = -1;
    paused_.slot = -1;
}

void CSoundDriver::RunPendingSwitch() {
    const int state = backEnd_->GetSlotState(current_.slot);
    // A waiting request is meant for this very slot, so a fade to a stop has to finish before the
    // slot is prepared again.
    if (state == CStream::kPlaying || state == CStream::kFadingToStop) return;
    if (!switchPending_) return;
    if (pending_.slot >= 0 && backEnd_->PrepareStream(pending_.id, pending_.slot))
        backEnd_->PlaySlot(pending_.slot, pending_.fadeIn, pending_.loop);
    // When PauseBgm or StopBgm has emptied pending_, this sets the current slot to -1, and the
    // next PlayNew begins its search at slot 0.
    current_ = pending_;
    switchPending_ = false;
    pending_.slot = -1;
}

}  // namespace Qel::Core
