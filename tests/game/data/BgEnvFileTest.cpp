// The background-environment file: where each value stands in the two layouts, and what a file shorter than
// its layout keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/BgEnvFile.h"

using namespace palvo;

namespace {

// Every value different, so a value read from the wrong place shows.
BgEnvRecord Sample() {
    BgEnvRecord r;
    r.ambient = kovolib::Vec3(0.1f, 0.2f, 0.3f);
    r.lightColor = kovolib::Vec3(0.4f, 0.5f, 0.6f);
    r.fogColor = kovolib::Vec3(0.7f, 0.8f, 0.9f);
    r.fogNear = 100.0f;
    r.fogFar = 2000.0f;
    r.bloomAddColor = 0.75f;
    r.bloomBorder = 0.125f;
    r.bloomBlurCount = 4;
    // Its length is 13, not 1, so reading it back equal also shows that the direction is stored
    // without being normalised.
    r.lightDirection = kovolib::Vec3(3.0f, -4.0f, 12.0f);
    // Both clip planes differ from the defaults of 10 and 10000, so a test can tell planes that
    // were read from planes left alone.
    r.nearClip = 20.0f;
    r.farClip = 7000.0f;
    return r;
}

// Leaves out the clip planes, because whether they are read depends on the layout; callers check
// them separately.
void ExpectValues(const BgEnvRecord& got, const BgEnvRecord& want, const std::string& what) {
    EXPECT_EQ(got.ambient, want.ambient) << what;
    EXPECT_EQ(got.lightColor, want.lightColor) << what;
    EXPECT_EQ(got.fogColor, want.fogColor) << what;
    EXPECT_EQ(got.fogNear, want.fogNear) << what;
    EXPECT_EQ(got.fogFar, want.fogFar) << what;
    EXPECT_EQ(got.bloomAddColor, want.bloomAddColor) << what;
    EXPECT_EQ(got.bloomBorder, want.bloomBorder) << what;
    EXPECT_EQ(got.bloomBlurCount, want.bloomBlurCount) << what;
    EXPECT_EQ(got.lightDirection, want.lightDirection) << what;
}

TEST(BgEnvFile, BothLayoutsAndTheirSizes) {
    const std::vector<uint8_t> plain = WriteBgEnvFile(Sample(), false);
    const std::vector<uint8_t> header = WriteBgEnvFile(Sample(), true);
    // Seventeen values of 4 bytes make 68. The header adds 5 in front and the two clip planes 8 at
    // the end: 5 + 68 + 8 = 81.
    ASSERT_EQ(plain.size(), 68u);
    ASSERT_EQ(header.size(), 81u);
    EXPECT_EQ(std::memcmp(header.data(), "ver1\0", 5), 0);
    // The light direction's x at 56 without the header, 61 with it; the clip planes at 73 and 77.
    float x = 0.0f, nearClip = 0.0f, farClip = 0.0f;
    std::memcpy(&x, plain.data() + 56, 4);
    EXPECT_EQ(x, 3.0f);
    // Offset 61 is not a multiple of 4, so the float is copied out instead of being read through a
    // cast pointer.
    std::memcpy(&x, header.data() + 61, 4);
    EXPECT_EQ(x, 3.0f);
    std::memcpy(&nearClip, header.data() + 73, 4);
    std::memcpy(&farClip, header.data() + 77, 4);
    EXPECT_EQ(nearClip, 20.0f);
    EXPECT_EQ(farClip, 7000.0f);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        bool header;
        bool clipPlanesRead;
    };
    // The third case is cut at 73, which is 5 + 68: the common values are complete and are still
    // taken, yet the read reports failure because the header promises clip planes.
    const Case cases[] = {
        {"no header: the values from 0, the clip planes left as they were", plain, true, false, false},
        {"header: the values from 5 and the clip planes", header, true, true, true},
        {"header without its clip planes", std::vector<uint8_t>(header.begin(), header.begin() + 73), false, true,
         false},
    };
    for (const Case& c : cases) {
        BgEnvRecord got = DefaultBgEnv();
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // reader really wrote it.
        bool hasHeader = !c.header;
        std::string why;
        EXPECT_EQ(ReadBgEnvFile(c.bytes.data(), c.bytes.size(), &got, &hasHeader, &why), c.ok) << c.what;
        EXPECT_EQ(hasHeader, c.header) << c.what;
        ExpectValues(got, Sample(), c.what);
        EXPECT_EQ(got.nearClip, c.clipPlanesRead ? 20.0f : 10.0f) << c.what;
        EXPECT_EQ(got.farClip, c.clipPlanesRead ? 7000.0f : 10000.0f) << c.what;
        // A reason is given exactly when the read fails.
        EXPECT_EQ(why.empty(), c.ok) << c.what;
    }
}

TEST(BgEnvFile, AShortFileKeepsWhatItLacksAndReadsNothingPastItsEnd) {
    const std::vector<uint8_t> plain = WriteBgEnvFile(Sample(), false);
    const BgEnvRecord defaults = DefaultBgEnv();
    // 30 bytes: the two colours whole, the fog colour cut inside.
    {
        // The two colours take 24 bytes, leaving 6 of the fog colour's 12. Its x would fit, yet
        // the whole vector must keep its default: a vector is taken complete or not at all.
        std::vector<uint8_t> bytes(plain.begin(), plain.begin() + 30);
        bytes.shrink_to_fit();  // the sanitizer catches a read past the end of the copy
        BgEnvRecord got = defaults;
        std::string why;
        EXPECT_FALSE(ReadBgEnvFile(bytes.data(), bytes.size(), &got, nullptr, &why));
        // The reason must mention the size of the file it was given.
        EXPECT_NE(why.find("30"), std::string::npos) << why;
        EXPECT_EQ(got.ambient, Sample().ambient);
        EXPECT_EQ(got.lightColor, Sample().lightColor);
        EXPECT_EQ(got.fogColor, defaults.fogColor);
        EXPECT_EQ(got.fogFar, defaults.fogFar);
        EXPECT_EQ(got.lightDirection, defaults.lightDirection);
    }
    // Nothing at all, or a header alone: every value as it was.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{'v', 'e', 'r', '1', 0}}) {
        // Five header bytes leave no room for any value, so this ends like the empty file. Both
        // optional outputs are null here, which the reader has to accept even when it fails.
        BgEnvRecord got = defaults;
        EXPECT_FALSE(ReadBgEnvFile(bytes.data(), bytes.size(), &got, nullptr, nullptr));
        ExpectValues(got, defaults, "empty");
    }
    BgEnvRecord got = defaults;
    // A null pointer with a non-zero size must be refused before any byte is read.
    EXPECT_FALSE(ReadBgEnvFile(nullptr, 10, &got, nullptr, nullptr));
    ExpectValues(got, defaults, "no bytes");
}

}  // namespace
