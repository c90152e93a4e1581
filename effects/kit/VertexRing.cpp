/*
 * Hands out vertex space by moving a buffer index and an offset forward. Single runs are never
 * given back; only a rewind makes the space usable again. Buffers must exist and the ring must be
 * locked before a request is granted. Rewinding keeps the lock, releasing clears it.
 */
#include "effects/kit/VertexRing.h"

#include <algorithm>

#include "engine/base/SystemLog.h"

namespace effects::kit {

bool VertexRing::CreateBuffers(uint32_t totalBytes, uint32_t count) {
    // Done before the checks, so a refused split leaves no buffers and Lock fails afterwards.
    ReleaseBuffers();
    if (count == 0) return false;
    const uint32_t perBuffer = totalBytes / count / static_cast<uint32_t>(sizeof(Vertex));
    if (perBuffer == 0) return false;
    // Left unwritten: every vertex is written before it is drawn, and pages never written take no memory.
    for (uint32_t i = 0; i < count; ++i) buffers_.push_back(std::make_unique_for_overwrite<Vertex[]>(perBuffer));
    perBuffer_ = perBuffer;
    Rewind();
    return true;
}

void VertexRing::ReleaseBuffers() {
    buffers_.clear();
    perBuffer_ = 0;
    locked_ = false;
    Rewind();
}

void VertexRing::Rewind() {
    current_ = 0;
    offset_ = 0;
    dropped_ = 0;
    dropLogged_ = false;
}

bool VertexRing::Lock() {
    locked_ = HasBuffers();
    return locked_;
}

Vertex* VertexRing::Allocate(uint32_t wanted, uint32_t group, uint32_t* granted) {
    *granted = 0;
    if (wanted == 0 || !locked_ || group == 0) return nullptr;
    // The tail of the buffer left behind stays unused, and the last buffer never wraps to the
    // first.
    if (perBuffer_ - offset_ < wanted && current_ + 1 < buffers_.size()) {
        ++current_;
        offset_ = 0;
    }
    const uint32_t room = perBuffer_ - offset_;
    // Rounds down to whole groups: 10 free, 12 wanted in groups of 4 gives 10 / 4 * 4 = 8,
    // dropping 4.
    const uint32_t take = std::min(wanted, room) / group * group;
    if (take < wanted) {
        dropped_ += wanted - take;
        if (!dropLogged_) {
            // Once per rewind, so a full ring does not fill the log frame after frame.
            dropLogged_ = true;
            kovolib::SystemLog::Instance().Printf("VertexRing::Allocate: vertex buffers full, %u vertices dropped",
                                                  wanted - take);
        }
    }
    if (take == 0) return nullptr;
    Vertex* at = buffers_[current_].get() + offset_;
    offset_ += take;
    *granted = take;
    return at;
}

}  // namespace effects::kit
