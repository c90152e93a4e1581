#pragma once
// Little-endian fixed-width fields of file records, read and written byte by byte (never by casting a
// struct onto file bytes), so unaligned data and the host's layout never matter.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline int16_t LoadS16(const uint8_t* p) { return static_cast<int16_t>(LoadU16(p)); }
inline int32_t LoadS32(const uint8_t* p) { return static_cast<int32_t>(LoadU32(p)); }
inline float LoadF32(const uint8_t* p) {
    const uint32_t u = LoadU32(p);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

inline void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A bounds-checked cursor over file bytes: every read checks the remaining length first and a failed read
// leaves the cursor in a failed state, so a parser can read a whole record and test `ok()` once.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    const uint8_t* cursor() const { return data_ + pos_; }

    bool Seek(size_t pos) {
        if (pos > size_) return ok_ = false;
        pos_ = pos;
        return true;
    }
    bool Skip(size_t n) {
        if (!ok_ || n > remaining()) return ok_ = false;
        pos_ += n;
        return true;
    }
    uint8_t U8() { return Take(1) ? data_[pos_ - 1] : 0; }
    uint16_t U16() { return Take(2) ? LoadU16(data_ + pos_ - 2) : 0; }
    uint32_t U32() { return Take(4) ? LoadU32(data_ + pos_ - 4) : 0; }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    float F32() { return Take(4) ? LoadF32(data_ + pos_ - 4) : 0.0f; }
    double F64() {
        if (!Take(8)) return 0.0;
        const uint64_t bits = LoadU32(data_ + pos_ - 8) | static_cast<uint64_t>(LoadU32(data_ + pos_ - 4)) << 32;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    // A pointer to n bytes in place, or null (and failed) when fewer remain.
    const uint8_t* Bytes(size_t n) { return Take(n) ? data_ + pos_ - n : nullptr; }

private:
    bool Take(size_t n) {
        if (!ok_ || n > remaining()) return ok_ = false;
        pos_ += n;
        return true;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Appends little-endian fields to a byte vector; the writers of every file format use it.
class ByteWriter {
public:
    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }

    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void S16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void S32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void F64(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        U32(static_cast<uint32_t>(bits));
        U32(static_cast<uint32_t>(bits >> 32));
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    void Text(std::string_view s) { Bytes(s.data(), s.size()); }
    void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // Overwrites a 32-bit field written earlier (a count or offset known only later).
    void PatchU32(size_t at, uint32_t v) { StoreU32(bytes_.data() + at, v); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace platform
