/*
 * Tests the binary effect format by writing one rich effect to bytes and then reading, preparing,
 * cutting or damaging those bytes. The tests share the effect built by FullEffect, so its table
 * sizes, emitter order and lives are the baseline for the damage cases. Small helpers patch words
 * in place at fixed header offsets or inside emitter records. The last test goes beyond parsing:
 * whatever the reader accepts is also updated and drawn through the runtime singleton, which it
 * sets up and finalizes itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/ByteIO.h"
#include "tests/effects/kit/KitFixture.h"

namespace {

using namespace kittest;

// A file that uses every table and every emitter kind.
EffectData FullEffect() {
    // Table sizes and emitter order matter to the damage cases: "texture 3 of 3" needs three
    // textures, and "child 1 of 1" needs the child emitter to be record 2.
    EffectData e;
    // The repeated name must keep its own entry, since the round trip test expects a count of 3 in
    // the header.
    e.textures = {u"bm_glow", u"bm_spark", u"bm_glow"};
    e.models = {u"bm_shard"};
    e.modelTextures = {u"bm_wood"};
    e.children = {u"eff_child"};
    EmitterDesc billboard = Stream(2.5f, 30);
    billboard.texture = 1;
    billboard.flags = kStretch | kWorldSpace;
    billboard.shape = SpawnShape::Ring;
    billboard.radius = 4;
    billboard.colors[1] = {1, 0.5f, 0.25f, 0.75f};
    EmitterDesc model = Burst(8, 40);
    model.kind = EmitterKind::Model;
    model.model = 0;
    // For a model emitter this indexes modelTextures, not textures, so 0 is the only valid value
    // here.
    model.texture = 0;
    model.blend = BlendMode::Alpha;
    model.spinMin = -0.1f;
    model.spinMax = 0.2f;
    EmitterDesc child;
    child.kind = EmitterKind::Child;
    child.child = 0;
    child.start = 12;
    child.offset = {1, 2, 3};
    e.emitters = {billboard, model, child};
    return e;
}

// No bounds check: the caller must make sure that four bytes exist at the position.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return platform::LoadU32(b.data() + at);
}
void SetU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    platform::StoreU32(b.data() + at, v);
}
// Byte position of word `word` of emitter record `index`.
size_t EmitterWord(const std::vector<uint8_t>& b, uint32_t index, uint32_t word) {
    // The emitter table offset at 0x58 counts from the data area, whose own file position is at
    // 0x7C, so both are added before stepping over records and 4-byte words.
    return U32At(b, 0x7C) + U32At(b, 0x58) + index * kEmitterRecordSize + 4 * word;
}
void SetF32(std::vector<uint8_t>& b, size_t at, float f) {
    uint32_t u;
    // Copies the bit pattern, so NaN and infinity reach the file unchanged.
    std::memcpy(&u, &f, 4);
    SetU32(b, at, u);
}

TEST(BmbFormat, WriterAndReaderRoundTripEveryTableAndEmitterKind) {
    const EffectData effect = FullEffect();
    const auto bytes = WriteBmb(effect);
    std::string error;
    const auto read = ReadBmb(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, effect);
    // The fields the game reads straight from the header.
    EXPECT_EQ(U32At(bytes, 0x10), 3u);
    EXPECT_EQ(U32At(bytes, 0x20), 1u);
    EXPECT_EQ(U32At(bytes, 0x30), 1u);
    EXPECT_EQ(U32At(bytes, 0x40), 1u);
    const uint32_t strings = U32At(bytes, 0x78), data = U32At(bytes, 0x7C);
    // Table entries are 4-byte offsets into the string area, so +4 selects the second texture,
    // "bm_spark", whose first 16-bit character is checked below.
    const uint32_t secondTexture = U32At(bytes, data + U32At(bytes, 0x18) + 4);
    EXPECT_EQ(platform::LoadU16(bytes.data() + strings + secondTexture), u'b');
}

TEST(BmbFormat, PreparingMarksTheCopyOnceAndLeavesBadFilesAlone) {
    auto bytes = WriteBmb(FullEffect());
    EXPECT_FALSE(IsBmbPrepared(bytes.data(), bytes.size()));
    EffectData first, second;
    ASSERT_TRUE(PrepareBmb(bytes, &first, nullptr));
    EXPECT_TRUE(IsBmbPrepared(bytes.data(), bytes.size()));
    const auto prepared = bytes;
    // A second preparation must leave the bytes alone yet still fill in the effect.
    ASSERT_TRUE(PrepareBmb(bytes, &second, nullptr));
    EXPECT_EQ(bytes, prepared);
    EXPECT_EQ(first, second);

    auto bad = WriteBmb(FullEffect());
    // One missing byte is enough to contradict the size stored in the header.
    bad.pop_back();
    const auto before = bad;
    std::string error;
    EXPECT_FALSE(PrepareBmb(bad, nullptr, &error));
    EXPECT_EQ(bad, before);
    EXPECT_FALSE(error.empty());
}

TEST(BmbFormat, EveryTruncationIsRefused) {
    const auto bytes = WriteBmb(FullEffect());
    for (size_t size = 0; size < bytes.size(); ++size) {
        // An exact-length copy, so the bytes after the cut are not sitting behind the buffer.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
        EXPECT_FALSE(ReadBmb(cut.data(), cut.size(), nullptr)) << size;
    }
    EXPECT_FALSE(ReadBmb(nullptr, 0, nullptr));
}

TEST(BmbFormat, InconsistentFilesAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // Values sit just past a limit or provoke overflow. A texture count of 0x40000001 times 4
    // bytes wraps to 4 in 32 bits, so a careless size check would accept it. The child table case
    // leaves only 2 of the 4 bytes an entry needs before the string area. A first life bound of 31
    // exceeds the other, which is 30.
    const Case cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "magic"},
        {"size field", [](auto& b) { SetU32(b, 0x0C, U32At(b, 0x0C) + 4); }, "says it holds"},
        {"string area past end", [](auto& b) { SetU32(b, 0x78, U32At(b, 0x0C) + 1); }, "outside the file"},
        {"data area inside header", [](auto& b) { SetU32(b, 0x7C, 0x40); }, "outside the file"},
        {"texture count", [](auto& b) { SetU32(b, 0x10, 0x40000001); }, "holds"},
        {"texture table past data", [](auto& b) { SetU32(b, 0x18, 0xFFFFFFF0); }, "runs past the data area"},
        {"child table past data", [](auto& b) { SetU32(b, 0x48, U32At(b, 0x78) - U32At(b, 0x7C) - 2); },
         "runs past the data area"},
        {"name offset past strings", [](auto& b) { SetU32(b, U32At(b, 0x7C) + U32At(b, 0x28), 0x10000); },
         "past the string area"},
        {"name without terminator", [](auto& b) { b[b.size() - 2] = 'z'; }, "no terminator"},
        {"name with a folder", [](auto& b) { b[U32At(b, 0x78) + 4] = '/'; }, "character"},
        {"emitter count", [](auto& b) { SetU32(b, 0x50, 65); }, "emitters"},
        {"emitter record size", [](auto& b) { SetU32(b, 0x60, 176); }, "records are"},
        {"emitters past data", [](auto& b) { SetU32(b, 0x50, 4); }, "run past the data area"},
        {"emitter kind", [](auto& b) { SetU32(b, EmitterWord(b, 0, 0), 7); }, "kind"},
        {"emitter flags", [](auto& b) { SetU32(b, EmitterWord(b, 0, 1), 8); }, "flags"},
        {"blend mode", [](auto& b) { SetU32(b, EmitterWord(b, 0, 2), 2); }, "blend"},
        {"texture index", [](auto& b) { SetU32(b, EmitterWord(b, 0, 3), 3); }, "texture 3 of 3"},
        {"model index", [](auto& b) { SetU32(b, EmitterWord(b, 1, 4), 1); }, "model 1 of 1"},
        {"model texture index", [](auto& b) { SetU32(b, EmitterWord(b, 1, 3), 1); }, "texture 1 of 1"},
        {"child index", [](auto& b) { SetU32(b, EmitterWord(b, 2, 5), 1); }, "child 1 of 1"},
        {"no particles", [](auto& b) { SetU32(b, EmitterWord(b, 0, 6), 0); }, "allows 0 particles"},
        {"too many particles", [](auto& b) { SetU32(b, EmitterWord(b, 0, 6), 5000); }, "allows 5000"},
        {"not a number", [](auto& b) { SetF32(b, EmitterWord(b, 0, 10), std::nanf("")); }, "usable number"},
        {"infinite speed", [](auto& b) { SetF32(b, EmitterWord(b, 0, 23), INFINITY); }, "usable number"},
        {"lives reversed", [](auto& b) { SetF32(b, EmitterWord(b, 0, 11), 31); }, "lives"},
        {"zero life", [](auto& b) { SetF32(b, EmitterWord(b, 0, 11), 0); }, "lives"},
        {"negative start", [](auto& b) { SetF32(b, EmitterWord(b, 2, 8), -1); }, "starts at"},
    };
    const auto good = WriteBmb(FullEffect());
    for (const Case& c : cases) {
        // Each case starts from an undamaged copy, so faults don't add up.
        auto bytes = good;
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(ReadBmb(bytes.data(), bytes.size(), &error)) << c.name;
        // Matching the reason shows that the intended check refused the file, not some other one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Damaged files either fail to read or give an effect the runtime can play and draw safely.
TEST(BmbFormat, RandomDamageNeverYieldsAnUnsafeEffect) {
    Runtime::Instance().StaticFinalize();
    Runtime::Instance().StaticInitialize();
    VertexRing ring;
    ring.CreateBuffers(1 << 16, 2);
    Runtime::Instance().SetVertexRing(&ring);
    const auto good = WriteBmb(FullEffect());
    // A fixed nonzero seed repeats the same damage on every run; zero would stay zero under the
    // xorshift below.
    uint32_t x = 2463534242u;
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        auto bytes = good;
        // Overwrites one to four bytes, depending on the round.
        for (int flips = 0; flips < 1 + round % 4; ++flips) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            // One random state gives both the position, by remainder, and the new value, from its
            // top eight bits.
            bytes[x % bytes.size()] = static_cast<uint8_t>(x >> 24);
        }
        const auto effect = ReadBmb(bytes.data(), bytes.size(), nullptr);
        // Refusal is a valid outcome; only accepted files have to prove playable.
        if (!effect) continue;
        ++accepted;
        ParticleInstance* instance = ParticleInstance::Create(*effect, 7);
        ASSERT_NE(instance, nullptr);
        UpdateInfo info;
        for (int i = 0; i < 3; ++i) instance->Update(info);
        ring.Rewind();
        // Vertices are written while the ring is locked, and the render pass follows after
        // unlocking.
        ring.Lock();
        instance->VertexPass(DrawInfo());
        ring.Unlock();
        instance->RenderPass(DrawInfo());
        ParticleInstance::Destroy(instance);
    }
    // Without an accepted file the playing and drawing above would never have run, and the test
    // would prove little.
    EXPECT_GT(accepted, 0);
    Runtime::Instance().StaticFinalize();
}

}  // namespace
