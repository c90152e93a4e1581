// Music streams with their loop points. The input is one 300-byte record of the music list followed by the
// music file it describes: the record is read by the list's own reader (its name replaced by the file's place
// in the scratch folder), the file opened by the decoder of its format and pulled through a stream's 4096-byte
// buffers, looping, then rewound and played to its end without looping.
#include <string>
#include <vector>

#include "platform/ByteIO.h"
#include "sound/StreamDecoder.h"
#include "sound/StreamList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::unique_ptr<Qel::DecodeBase> NewDecoder(int16_t kind) {
    if (kind == Qel::kStreamPcm) return std::make_unique<Qel::DecodeWave>();
    if (kind == Qel::kStreamOgg) return std::make_unique<Qel::DecodeOgg>();
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    if (size < Qel::kStreamRecordSize) return 0;
    std::vector<uint8_t> list(Qel::kStreamListMagic, Qel::kStreamListMagic + sizeof Qel::kStreamListMagic);
    list.resize(list.size() + 4);
    platform::StoreU32(list.data() + 8, 1);
    list.insert(list.end(), data, data + Qel::kStreamRecordSize);
    std::vector<Qel::StreamRecord> records;
    if (!Qel::ParseStreamList(list.data(), list.size(), "", &records) || records.size() != 1 || !records[0].usable)
        return 0;
    Qel::StreamRecord record = records[0];
    fuzz::WriteScratchFile("music", data + Qel::kStreamRecordSize, size - Qel::kStreamRecordSize);
    record.fileName = fuzz::ScratchDir() + "music";

    std::unique_ptr<Qel::DecodeBase> decoder = NewDecoder(record.formatKind);
    if (!decoder || !decoder->Open(record)) return 0;
    std::vector<uint8_t> buffer(4096);
    bool ended = false;
    for (int i = 0; i < 24; ++i)
        if (!decoder->Read(buffer.data(), 4096, true, &ended)) break;
    if (!decoder->Rewind()) return 0;
    for (int i = 0; i < 24 && !ended; ++i)
        if (!decoder->Read(buffer.data(), 4096, false, &ended)) break;
    return 0;
}
