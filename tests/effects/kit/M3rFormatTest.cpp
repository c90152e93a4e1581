/*
 * Checks the byte formats of models and effects: a cube written out must read back equal, damaged
 * copies must be refused with a fitting reason, and the handles built on these formats must hold
 * nothing after bad input. The damage tests all start from one well-formed cube, so a refusal
 * comes from the single change made to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/ByteIO.h"
#include "tests/effects/kit/KitFixture.h"

namespace {

using namespace kittest;

TEST(M3rFormat, CubeRoundTrips) {
    const ModelData cube = Cube();
    const auto bytes = WriteM3r(cube);
    // The 24 vertices and 36 two-byte indices follow the header with no padding.
    EXPECT_EQ(bytes.size(), kM3rHeaderSize + 24 * kM3rVertexSize + 36 * 2);
    std::string error;
    const auto read = ReadM3r(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, cube);
}

TEST(M3rFormat, TruncatedAndInconsistentModelsAreRefused) {
    const auto good = WriteM3r(Cube());
    // Tries each shorter length, starting with none at all; the null pointer shows that asking for
    // the reason is optional.
    for (size_t size = 0; size < good.size(); ++size) EXPECT_FALSE(ReadM3r(good.data(), size, nullptr)) << size;

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"magic", [](auto& b) { b[1] = 'X'; }, "magic"},
        {"size field", [](auto& b) { platform::StoreU32(b.data() + 8, 12); }, "says it holds"},
        {"no vertices", [](auto& b) { platform::StoreU32(b.data() + 0x0C, 0); }, "0 vertices"},
        {"indices not triangles", [](auto& b) { platform::StoreU32(b.data() + 0x14, 35); }, "35 indices"},
        {"vertices past end", [](auto& b) { platform::StoreU32(b.data() + 0x10, 0xFFFFFF00); }, "run past"},
        {"indices past end", [](auto& b) { platform::StoreU32(b.data() + 0x14, 39); }, "run past"},
        {"index out of range", [](auto& b) { platform::StoreU16(b.data() + b.size() - 2, 24); }, "names vertex 24"},
        {"not a number",
         [](auto& b) {
             const float nan = std::nanf("");
             std::memcpy(b.data() + kM3rHeaderSize + 4, &nan, 4);
         },
         "usable number"},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(ReadM3r(bytes.data(), bytes.size(), &error)) << c.name;
        // Matching the reason shows that the intended check fired: 39 indices still form whole
        // triangles and are refused only for the three that reach past the end.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(M3rFormat, HandlesKeepNothingOfABadFile) {
    auto bytes = WriteM3r(Cube());
    ModelHandle model;
    ASSERT_TRUE(model.Build(bytes.data(), bytes.size(), "good.m3r"));
    EXPECT_NE(model.model(), nullptr);
    // One missing byte fails the build, which must also clear the model left by the good one.
    bytes.pop_back();
    EXPECT_FALSE(model.Build(bytes.data(), bytes.size(), "bad.m3r"));
    EXPECT_EQ(model.model(), nullptr);
    EXPECT_TRUE(model.bytes().empty());

    EffectFileHandle file;
    EXPECT_FALSE(file.Prepare(nullptr, 0, "missing.bmb"));
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.effect(), nullptr);
    const auto effect = WriteBmb(EffectData());
    ASSERT_TRUE(file.Prepare(effect.data(), effect.size(), "empty.bmb"));
    EXPECT_TRUE(IsBmbPrepared(file.GetData(), file.GetSize()));
    EXPECT_FALSE(IsBmbPrepared(effect.data(), effect.size())) << "the source bytes are never modified";
}

}  // namespace
