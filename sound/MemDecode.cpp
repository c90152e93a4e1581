#include "sound/MemDecode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "sound/Debug.h"
#include "sound/WaveFile.h"

namespace Qel {
namespace {

size_t ReadCallback(void* dest, size_t size, size_t count, void* source) {
    return static_cast<MemDecodeOgg*>(source)->ReadBytes(dest, size, count);
}
int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<MemDecodeOgg*>(source)->SeekBytes(offset, whence);
}
int CloseCallback(void* source) { return static_cast<MemDecodeOgg*>(source)->CloseBytes(); }
long TellCallback(void* source) { return static_cast<MemDecodeOgg*>(source)->TellBytes(); }

const ov_callbacks kMemoryCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

}  // namespace

bool MemDecodePCM::Parse(const uint8_t* bytes, size_t size) {
    WaveChunks chunks;
    const WaveParse result = ParseWave(bytes, size, &chunks);
    if (result == WaveParse::NotPcm) {
        DebugPrint("Qel : ");
        DebugPrint("PCM以外の圧縮フォーマットを登録しようとしました\n");
        return false;
    }
    if (result != WaveParse::Ok || chunks.dataSize > static_cast<uint32_t>(INT_MAX)) return false;
    channels_ = static_cast<int16_t>(chunks.format.channels);
    sampleRate_ = static_cast<int32_t>(chunks.format.samplesPerSec);
    avgBytesPerSec_ = static_cast<int32_t>(chunks.format.avgBytesPerSec);
    blockAlign_ = static_cast<int16_t>(chunks.format.blockAlign);
    bitsPerSample_ = static_cast<int16_t>(chunks.format.bitsPerSample);
    sourceLength_ = pcmLength_ = static_cast<int>(chunks.dataSize);
    data_.reset(new uint8_t[chunks.dataSize]);
    if (chunks.dataSize) std::memcpy(data_.get(), chunks.data, chunks.dataSize);
    ok_ = true;
    return true;
}

std::unique_ptr<uint8_t[]> MemDecodePCM::GetPcm() {
    if (!ok_) return nullptr;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[sourceLength_]);
    if (sourceLength_) std::memcpy(copy.get(), data_.get(), sourceLength_);
    return copy;
}

size_t MemDecodeOgg::ReadBytes(void* dest, size_t size, size_t count) {
    if (size == 0) return 0;
    const uint64_t left = static_cast<uint64_t>(sourceLength_) - readPos_;
    const size_t whole = std::min<uint64_t>(count, left / size);  // whole elements only
    std::memcpy(dest, data_.get() + readPos_, whole * size);
    readPos_ += whole * size;
    return whole;
}

int MemDecodeOgg::SeekBytes(int64_t offset, int whence) {
    int64_t base;
    switch (whence) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<int64_t>(readPos_); break;
        case SEEK_END: base = sourceLength_; break;
        default: return -1;
    }
    if ((offset < 0 && -offset > base) || offset > INT64_MAX - base) return -1;
    const int64_t target = base + offset;
    if (target > sourceLength_) {
        readPos_ = static_cast<uint64_t>(sourceLength_);
        return -1;
    }
    readPos_ = static_cast<uint64_t>(target);
    return 0;
}

int MemDecodeOgg::CloseBytes() {
    readPos_ = 0;  // so the file can be opened again for the next play
    return 0;
}

long MemDecodeOgg::TellBytes() const { return static_cast<long>(readPos_); }

bool MemDecodeOgg::Decode(const uint8_t* bytes, size_t size) {
    if (size > static_cast<size_t>(INT_MAX)) return false;
    data_.reset(new uint8_t[size]);
    std::memcpy(data_.get(), bytes, size);
    sourceLength_ = static_cast<int>(size);
    readPos_ = 0;

    OggVorbis_File vf;
    if (ov_open_callbacks(this, &vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    // The length comes from the sample count, not from the whole seconds of the play time, so a sound
    // shorter than a second is played in full.
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    // Only what the mixer can play: an absurd rate or channel count from a damaged header would also overflow
    // the bytes-per-second product.
    bool good = info && info->channels >= 1 && info->channels <= Audio::kMaxChannels && info->rate >= Audio::kMinRate &&
                info->rate <= Audio::kMaxRate && frames >= 0;
    if (good) {
        channels_ = static_cast<int16_t>(info->channels);
        sampleRate_ = static_cast<int32_t>(info->rate);
        bitsPerSample_ = 16;
        blockAlign_ = static_cast<int16_t>(2 * info->channels);
        avgBytesPerSec_ = blockAlign_ * sampleRate_;
        // The sample count is the last page's position, as the file states it. A damaged one can be near 2^63,
        // whose length in bytes would overflow (and could wrap to a small or negative size): beyond what a length
        // can hold it is taken as the most there can be. Every play allocates the length, so it is then held to
        // what the stream really decodes to: a damaged position cannot make each play ask for gigabytes.
        const int64_t most = INT_MAX / blockAlign_;
        pcmLength_ = static_cast<int>(std::min<int64_t>(frames, most) * blockAlign_);
        char scratch[4096];
        int64_t decoded = 0;
        int section = 0;
        for (long got; decoded < pcmLength_ && (got = ov_read(&vf, scratch, sizeof scratch, 0, 2, 1, &section)) > 0;)
            decoded += got;
        if (decoded < pcmLength_) pcmLength_ = static_cast<int>(decoded);
    }
    ov_clear(&vf);
    ok_ = good;
    return good;
}

std::unique_ptr<uint8_t[]> MemDecodeOgg::GetPcm() {
    if (!ok_) return nullptr;
    OggVorbis_File vf;
    readPos_ = 0;
    if (ov_open_callbacks(this, &vf, nullptr, 0, kMemoryCallbacks) != 0) {
        ok_ = false;
        return nullptr;
    }
    // Samples that fall short of the length stay silent.
    std::unique_ptr<uint8_t[]> pcm(new uint8_t[pcmLength_]());
    int filled = 0;
    int section = 0;
    while (filled < pcmLength_) {
        const long got =
            ov_read(&vf, reinterpret_cast<char*>(pcm.get()) + filled, pcmLength_ - filled, 0, 2, 1, &section);
        if (got <= 0) break;  // the end, or a damaged stream: what was decoded is kept
        filled += static_cast<int>(got);
    }
    ov_clear(&vf);
    return pcm;
}

bool SoundHolder::DecodeSe(const uint8_t* data, size_t size) {
    bool ok = false;
    if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
        auto pcm = std::make_unique<MemDecodePCM>();
        ok = pcm->Parse(data, size);
        decoder_ = std::move(pcm);
    } else if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        auto ogg = std::make_unique<MemDecodeOgg>();
        ok = ogg->Decode(data, size);
        decoder_ = std::move(ogg);
    }
    if (!ok) {
        DebugPrint("Qel : ");
        DebugPrint("未対応圧縮のデータを読もうとしました。\n");
    }
    return ok;
}

Audio::WaveFormat SoundHolder::GetFormat() const {
    Audio::WaveFormat f;
    f.formatTag = Audio::kFormatPcm;
    f.channels = static_cast<uint16_t>(GetChannels());
    f.samplesPerSec = static_cast<uint32_t>(GetSampleRate());
    f.avgBytesPerSec = static_cast<uint32_t>(GetAvgBytesPerSec());
    f.blockAlign = static_cast<uint16_t>(GetBlockAlign());
    f.bitsPerSample = static_cast<uint16_t>(GetBitsPerSample());
    return f;
}

}  // namespace Qel
