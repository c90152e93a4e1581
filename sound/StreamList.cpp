/*
 * Converts the list of music streams between its packed bytes and StreamRecord values. The bytes
 * are a magic, a record count and fixed-size records; ParseStreamList and WriteStreamList walk the
 * same fields and gaps in the same order, so a layout change has to be made in both. Format then
 * describes a record's samples to the mixer.
 */
#include "sound/StreamList.h"

#include <cstring>

#include "platform/ByteIO.h"
#include "sound/Debug.h"

namespace Qel {

Audio::WaveFormat StreamRecord::Format() const {
    Audio::WaveFormat f;
    f.formatTag = Audio::kFormatPcm;
    // ParseStreamList marks records without positive channels, rate and block align as unusable,
    // so for a usable one the casts of these three keep the value.
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = static_cast<uint32_t>(sampleRate);
    f.avgBytesPerSec = static_cast<uint32_t>(avgBytesPerSec);
    f.blockAlign = static_cast<uint16_t>(blockAlign);
    f.bitsPerSample = static_cast<uint16_t>(bitsPerSample);
    return f;
}

bool ParseStreamList(const uint8_t* bytes, size_t size, const std::string& dir, std::vector<StreamRecord>* out) {
    platform::ByteReader r(bytes, size);
    const uint8_t* magic = r.Bytes(8);
    // A wrong magic or a missing count returns false before out is touched; after that, records
    // are appended to what out already holds.
    if (!magic || std::memcmp(magic, kStreamListMagic, 8) != 0) return false;
    const int32_t count = r.S32();
    if (!r.ok()) return false;
    // The division drops an incomplete record at the end.
    const size_t present = r.remaining() / kStreamRecordSize;
    if (count > 0 && static_cast<size_t>(count) > present) {
        DebugPrint("Qel : ");
        DebugPrint("CDirectXDriver::LoadStreamList record count %d, the file holds %zu records\n", count, present);
    }
    // A negative count gives no records instead of turning into a huge unsigned number. A count of
    // 5 with 3 whole records present gives 3.
    const size_t n = count > 0 ? std::min<size_t>(static_cast<size_t>(count), present) : 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = r.Bytes(kStreamRecordSize);
        // A reader of its own confines the fields to this record, and the outer reader moves on by
        // a whole record however many fields are read here.
        platform::ByteReader rec(p, kStreamRecordSize);
        StreamRecord s;
        const uint8_t* name = rec.Bytes(kStreamNameSize);
        // The name is made into a string only when its NUL lies inside the field; otherwise the
        // copy would run on into the following fields.
        const void* nul = std::memchr(name, 0, kStreamNameSize);
        std::string fileName = nul ? std::string(reinterpret_cast<const char*>(name)) : std::string();
        s.formatKind = rec.S16();
        rec.Skip(6);
        s.loopStart = rec.U32();
        s.loopEnd = rec.U32();
        s.dataEnd = rec.U32();
        rec.Skip(4);
        s.channels = rec.S16();
        rec.Skip(2);
        s.sampleRate = rec.S32();
        s.blockAlign = rec.S16();
        rec.Skip(2);
        s.avgBytesPerSec = rec.S32();
        s.bitsPerSample = rec.S16();
        // The folder counts towards the limit, so a long path loses its end.
        s.fileName = (dir + fileName).substr(0, kStreamNameSize - 1);

        const char* fault = nullptr;
        if (!nul)
            fault = "name without NUL";
        else if (s.formatKind != kStreamPcm && s.formatKind != kStreamOgg)
            fault = "unknown format kind";
        else if (s.channels <= 0 || s.sampleRate <= 0 || s.blockAlign <= 0)
            fault = "no channels, rate or block align";
        if (fault) {
            s.usable = false;
            DebugPrint("Qel : ");
            DebugPrint("CDirectXDriver::LoadStreamList record %zu skipped: %s\n", i, fault);
        }
        // Unusable records are kept too, so the later ones hold their positions in the list.
        out->push_back(std::move(s));
    }
    return true;
}

std::vector<uint8_t> WriteStreamList(const std::vector<StreamRecord>& records) {
    platform::ByteWriter w;
    w.Bytes(kStreamListMagic, 8);
    w.S32(static_cast<int32_t>(records.size()));
    for (const StreamRecord& s : records) {
        // The cut leaves room for at least one zero, which ParseStreamList requires. The name is
        // written as it stands, including a folder that ParseStreamList put in front.
        const std::string name = s.fileName.substr(0, kStreamNameSize - 1);
        w.Text(name);
        w.Zeros(kStreamNameSize - name.size());
        w.S16(s.formatKind);
        w.Zeros(6);
        w.U32(s.loopStart);
        w.U32(s.loopEnd);
        w.U32(s.dataEnd);
        w.Zeros(4);
        w.S16(s.channels);
        w.Zeros(2);
        w.S32(s.sampleRate);
        w.S16(s.blockAlign);
        w.Zeros(2);
        w.S32(s.avgBytesPerSec);
        w.S16(s.bitsPerSample);
        // Fills the record's last two bytes, which ParseStreamList takes in with the record but
        // does not read.
        w.Zeros(2);
    }
    return std::move(w.bytes());
}

}  // namespace Qel
