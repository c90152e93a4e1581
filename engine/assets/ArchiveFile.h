#pragma once
// The .dat archive format: a 32-bit table end, then entry records {name length, name with its NUL inside,
// size, offset}, then the entry data anywhere in the file. All integers are 32-bit little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace kovolib {

struct ArchiveRecord {
    std::string name;       // text before the first NUL of the name field
    uint32_t size = 0;
    uint32_t offset = 0;
    size_t recordPos = 0;   // position of the size word in the file
};

// Reads the entry table, checking every field against the data's length: a table end past the file, a name
// field that runs past the file or has no NUL, an entry whose data lies outside the file. The first record is
// always read, whatever the table end says. On failure returns false and says why.
bool ParseArchive(const uint8_t* data, size_t size, std::vector<ArchiveRecord>* records, std::string* error);

// Builds an archive: records in the order added, the data after the table in the same order.
class ArchiveWriter {
public:
    void Add(const std::string& name, std::vector<uint8_t> data);
    void Add(const std::string& name, const std::string& text) { Add(name, std::vector<uint8_t>(text.begin(), text.end())); }
    bool Has(const std::string& name) const;
    size_t count() const { return entries_.size(); }
    std::vector<uint8_t> Build() const;

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<Entry> entries_;
};

}  // namespace kovolib
