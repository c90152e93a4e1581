// Sound effects (WAVE and Ogg Vorbis files): decoded as the sound driver registers them, then played the way
// the driver plays one (a voice of the sound's format, its samples in one buffer) and mixed to the end or for
// at most a second of output.
#include <memory>
#include <vector>

#include "sound/MemDecode.h"
#include "sound/Mixer.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    Qel::SoundHolder sound;
    if (!sound.DecodeSe(data, size)) return 0;
    Qel::Audio::Mixer mixer;
    Qel::Audio::SourceVoice* voice = mixer.CreateSourceVoice(sound.GetFormat(), nullptr);
    if (!voice) return 0;
    std::unique_ptr<uint8_t[]> pcm = sound.GetPcm();
    if (pcm) {
        Qel::Audio::AudioBuffer buffer;
        buffer.flags = Qel::Audio::kEndOfStream;
        buffer.audioBytes = static_cast<uint32_t>(sound.GetPcmLength());
        buffer.audioData = pcm.get();
        voice->SubmitSourceBuffer(buffer);
        voice->SetVolume(1.5f);
        voice->Start();
        std::vector<float> out(2 * 4096);
        for (int pass = 0; pass < 12 && voice->GetState().buffersQueued > 0; ++pass) mixer.Mix(out.data(), 4096);
    }
    voice->DestroyVoice();
    return 0;
}
