// The music list (stream.dat): every record read, then the usable ones checked for what the streams take
// from them (a joined path inside its field, a format the mixer can be asked for).
#include <string>
#include <vector>

#include "sound/StreamList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input;
    std::vector<Qel::StreamRecord> records;
    if (!Qel::ParseStreamList(data, size, "stream_data/", &records)) return 0;
    for (const Qel::StreamRecord& record : records) {
        if (record.fileName.size() > 255) __builtin_trap();
        if (!record.usable) continue;
        const Qel::Audio::WaveFormat format = record.Format();
        (void)format;
    }
    return 0;
}
