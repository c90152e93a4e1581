/*
 * Reads and writes the archive table format. ParseArchive walks the records from byte 4 and
 * collects names, sizes and offsets without copying entry data, while ArchiveWriter gathers
 * entries and lays them out in one pass, so its offsets follow from the sizes added before.
 */
#include "engine/assets/ArchiveFile.h"

#include <cstring>

#include "platform/ByteIO.h"

namespace kovolib {

bool ParseArchive(const uint8_t* data, size_t size, std::vector<ArchiveRecord>* records, std::string* error) {
    records->clear();
    auto fail = [&](const std::string& why) {
        // Records gathered before the bad one are dropped, so a caller never sees half a table.
        records->clear();
        if (error) *error = why;
        return false;
    };
    if (size < 4) return fail("file shorter than the table end field");
    platform::ByteReader in(data, size);
    const uint32_t tableEnd = in.U32();
    if (tableEnd > size) return fail("table end " + std::to_string(tableEnd) + " past the end of the file");
    do {
        const size_t at = in.pos();
        const uint32_t nameLength = in.U32();
        if (!in.ok()) return fail("record at " + std::to_string(at) + " cut off");
        const uint8_t* name = in.Bytes(nameLength);
        if (!name) return fail("name of record at " + std::to_string(at) + " runs past the end of the file");
        // A zero name length is refused as well, since such a field cannot hold a NUL.
        const void* nul = std::memchr(name, 0, nameLength);
        if (!nul) return fail("name of record at " + std::to_string(at) + " has no terminator");
        ArchiveRecord record;
        record.name.assign(reinterpret_cast<const char*>(name), static_cast<const uint8_t*>(nul) - name);
        record.recordPos = in.pos();
        record.size = in.U32();
        record.offset = in.U32();
        if (!in.ok()) return fail("record at " + std::to_string(at) + " cut off");
        // Added in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus size 0x20 would
        // come out as 0x10 and pass.
        if (static_cast<uint64_t>(record.offset) + record.size > size)
            return fail("data of " + record.name + " lies outside the file");
        records->push_back(std::move(record));
    } while (static_cast<int32_t>(in.pos()) < static_cast<int32_t>(tableEnd));
    return true;
}

// Duplicate names are accepted; a caller that wants them unique asks Has first.
void ArchiveWriter::Add(const std::string& name, std::vector<uint8_t> data) {
    entries_.push_back({name, std::move(data)});
}

bool ArchiveWriter::Has(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return true;
    return false;
}

std::vector<uint8_t> ArchiveWriter::Build() const {
    uint32_t tableEnd = 4;
    // Each record takes three 32-bit words plus the name and its NUL. One entry "a.txt" gives 4 +
    // 12 + 5 + 1 = 22, which is also where its data starts.
    for (const Entry& e : entries_) tableEnd += 12 + static_cast<uint32_t>(e.name.size()) + 1;
    platform::ByteWriter out;
    out.U32(tableEnd);
    uint32_t offset = tableEnd;
    for (const Entry& e : entries_) {
        out.U32(static_cast<uint32_t>(e.name.size()) + 1);
        out.Text(e.name);
        out.U8(0);
        out.U32(static_cast<uint32_t>(e.data.size()));
        out.U32(offset);
        offset += static_cast<uint32_t>(e.data.size());
    }
    // Must follow the same order as the records, since their offsets were summed in that order.
    for (const Entry& e : entries_) out.Bytes(e.data.data(), e.data.size());
    return std::move(out.bytes());
}

}  // namespace kovolib
