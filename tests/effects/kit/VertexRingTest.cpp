/*
 * Checks how the ring shares out vertex memory: it must be created, then locked, and after that
 * each request gets a run within one buffer. Requests that do not fit move on or are cut to whole
 * groups, and the ring counts what it dropped until it is rewound.
 */
#include <gtest/gtest.h>

#include "effects/kit/VertexRing.h"
#include "engine/base/SystemLog.h"

namespace {

using effects::kit::Vertex;
using effects::kit::VertexRing;

TEST(VertexRing, SplitsTheBytesIntoBuffersOfWholeVertices) {
    VertexRing ring;
    ASSERT_TRUE(ring.CreateBuffers(0x400000, 2));
    EXPECT_EQ(ring.bufferCount(), 2u);
    EXPECT_EQ(ring.verticesPerBuffer(), 0x200000u / sizeof(Vertex));
    // Split in two, 47 bytes leave 23 for each buffer. The refused call also gives up the buffers
    // of the successful one before it.
    EXPECT_FALSE(ring.CreateBuffers(47, 2)) << "no room for one vertex per buffer";
    EXPECT_FALSE(ring.HasBuffers());
}

TEST(VertexRing, RunsStayInsideOneBufferAndWhatDoesNotFitIsDropped) {
    VertexRing ring;
    ring.CreateBuffers(2 * 60 * sizeof(Vertex), 2);  // two buffers of 60 vertices
    uint32_t granted = 0;
    EXPECT_EQ(ring.Allocate(6, 6, &granted), nullptr) << "nothing is written before Lock";
    ASSERT_TRUE(ring.Lock());

    Vertex* a = ring.Allocate(36, 6, &granted);
    EXPECT_EQ(granted, 36u);
    // 24 left in the first buffer: a request of 30 moves on to the second buffer whole.
    Vertex* b = ring.Allocate(30, 6, &granted);
    EXPECT_EQ(granted, 30u);
    EXPECT_EQ(ring.currentBuffer(), 1u);
    EXPECT_NE(a, b);
    // 30 left in the last buffer: a request of 48 in groups of 12 gets 24, the rest is dropped.
    ring.Allocate(48, 12, &granted);
    // Two groups of 12 fit into 30, leaving 6 vertices, too few for the next request of 12; that
    // one is dropped whole and raises the count from 24 to 36.
    EXPECT_EQ(granted, 24u);
    EXPECT_EQ(ring.droppedVertices(), 24u);
    EXPECT_EQ(ring.Allocate(12, 12, &granted), nullptr);
    EXPECT_EQ(granted, 0u);
    EXPECT_EQ(ring.droppedVertices(), 36u);
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("VertexRing::Allocate: vertex buffers full, 24 vertices"),
              std::string::npos);

    ring.Rewind();
    EXPECT_EQ(ring.currentBuffer(), 0u);
    EXPECT_EQ(ring.droppedVertices(), 0u);
    EXPECT_EQ(ring.Allocate(6, 6, &granted), a) << "after a rewind the ring is written from its start";
}

TEST(VertexRing, ReleasedBuffersCannotBeLocked) {
    VertexRing ring;
    ring.CreateBuffers(4096, 2);
    ring.ReleaseBuffers();
    EXPECT_FALSE(ring.Lock());
    // Starts at 1 so that the 0 below must have been written by the refused call.
    uint32_t granted = 1;
    EXPECT_EQ(ring.Allocate(6, 6, &granted), nullptr);
    EXPECT_EQ(granted, 0u);
    ASSERT_TRUE(ring.CreateBuffers(4096, 2));
    EXPECT_TRUE(ring.Lock());
}

}  // namespace
