#pragma once
// The streaming vertex memory every instance writes its geometry into: a number of equal buffers used
// one after the other from the last rewind. A run of vertices always lies inside one buffer; what does
// not fit any more is dropped (and counted), never written past the end.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/kit/KitTypes.h"

namespace effects::kit {

class VertexRing {
public:
    // Splits totalBytes into count buffers of whole vertices (buffers already made are released first).
    // False when the split leaves no room for a vertex.
    bool CreateBuffers(uint32_t totalBytes, uint32_t count);
    void ReleaseBuffers();
    bool HasBuffers() const { return !buffers_.empty(); }

    // The next geometry is written from the start of the first buffer.
    void Rewind();
    // Writing happens between Lock and Unlock; Lock fails while there are no buffers.
    bool Lock();
    void Unlock() { locked_ = false; }
    bool IsLocked() const { return locked_; }

    // Room for up to `wanted` vertices in whole groups of `group` (a particle's vertices): the pointer to
    // write them at, and in *granted how many fit (a multiple of group, possibly 0). The rest of the
    // request is dropped. Moves on to the next buffer when the current one cannot take the whole request.
    // Nothing is handed out (or counted) while the ring is not locked.
    Vertex* Allocate(uint32_t wanted, uint32_t group, uint32_t* granted);

    uint32_t bufferCount() const { return static_cast<uint32_t>(buffers_.size()); }
    uint32_t verticesPerBuffer() const { return perBuffer_; }
    uint32_t currentBuffer() const { return current_; }
    // Vertices written into the current buffer since it was started.
    uint32_t currentOffset() const { return offset_; }
    // Vertices dropped since the last rewind.
    uint32_t droppedVertices() const { return dropped_; }

private:
    std::vector<std::unique_ptr<Vertex[]>> buffers_;
    uint32_t perBuffer_ = 0;
    uint32_t current_ = 0;
    uint32_t offset_ = 0;
    uint32_t dropped_ = 0;
    bool locked_ = false;
    bool dropLogged_ = false;
};

}  // namespace effects::kit
