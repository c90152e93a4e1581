/*
 * Checks that BMP, TGA, PIC and PNG files decode to the expected pixels and that damaged ones give
 * none. Test files are made in memory by the writers, sometimes patched or cut, and then take one
 * of two routes. Through the fixture they are mounted as an archive and loaded by ImageLoader,
 * which yields rows top first in blue, green, red, alpha order. Passed straight to
 * ImageLoader::Decode they skip that conversion. The archive manager and the heaps are shared by
 * all tests, so the fixture unmounts archives around each test and compares the heap block counts
 * before and after.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ArchiveFile.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/BmpFile.h"
#include "engine/assets/ImageLoader.h"
#include "engine/assets/PicFile.h"
#include "engine/assets/PngFile.h"
#include "engine/assets/TgaFile.h"
#include "engine/base/MemoryManager.h"
#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"
#include "platform/FileIO.h"
#include "tests/support/TestSupport.h"

using kovolib::ImageLoader;
using kovolib::ImagePtr;
using Bytes = std::vector<uint8_t>;

namespace {

// Five pixels of three bytes make a 15-byte row, which BMP pads to 16, so the small picture
// exercises row padding. Unequal sides expose a swapped width and height.
constexpr int kW = 5;
constexpr int kH = 3;

// A 5 x 3 picture, top row first, with a distinct colour and alpha in every pixel.
Bytes Reference(bool opaque) {
    Bytes rgba;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Red grows with x and green with y, so a misplaced pixel or row shows. Alpha runs
            // from 0 at the top left to 50 * 4 + 20 * 2 = 240; the first pixel keeps its colour
            // under alpha 0, so clearing the colour of transparent pixels would fail the
            // comparison.
            rgba.push_back(static_cast<uint8_t>(40 * x + 7));
            rgba.push_back(static_cast<uint8_t>(80 * y + 3));
            rgba.push_back(static_cast<uint8_t>(200 - 10 * x - 30 * y));
            rgba.push_back(opaque ? 255 : static_cast<uint8_t>(50 * x + 20 * y));
        }
    return rgba;
}

// The final layout of a top-down RGBA picture: the same rows, pixels blue, green, red, alpha.
Bytes Bgra(const Bytes& rgba) {
    Bytes out = rgba;
    for (size_t i = 0; i < out.size(); i += 4) std::swap(out[i], out[i + 2]);
    return out;
}

// The 8-bit test picture: indices 0..7, index 0 in the top-left corner.
const Bytes kIndices = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 7, 7, 7, 7, 1};
// Red, green, blue for each of the eight indices. Entry 0 is white, so a transparent black pixel
// cannot have come from the palette.
const Bytes kPaletteRgb = {255, 255, 255,  255, 0, 0,  0, 255, 0,  0, 0, 255,
                           9, 8, 7,  100, 110, 120,  1, 2, 3,  250, 251, 252};

// Builds the expected pixels: index 0 becomes four zero bytes whatever its palette entry, the
// others their colour turned round with alpha 255. Index 5, stored as 100, 110, 120, gives 120,
// 110, 100, 255.
Bytes IndexedBgra(const Bytes& indices, const Bytes& paletteRgb) {
    Bytes out;
    for (uint8_t k : indices) {
        if (k == 0) {
            out.insert(out.end(), {0, 0, 0, 0});
        } else {
            out.insert(out.end(), {paletteRgb[3 * k + 2], paletteRgb[3 * k + 1], paletteRgb[3 * k], 255});
        }
    }
    return out;
}

// Copies the pixels as tightly packed rows of four bytes a pixel. A missing record or one without
// pixels gives an empty vector, so a comparison fails instead of reading through null.
Bytes Pixels(const kovolib::ImageRecord* image) {
    if (!image || !image->pixels) return {};
    return Bytes(image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height * 4);
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        kovolib::ArchiveManager::Instance().ReleaseAll();
        // These heaps may already hold blocks when a test starts, so the counts are kept as a
        // baseline and not assumed to be zero.
        graphicsBlocks_ = kovolib::GraphicsHeap().GetStats().usedBlocks;
        objectBlocks_ = kovolib::ObjectHeap().GetStats().usedBlocks;
    }
    void TearDown() override {
        // Image pointers local to a test body are gone by now, so with the archives released too,
        // a block above the baseline is one that was not freed.
        kovolib::ArchiveManager::Instance().ReleaseAll();
        EXPECT_EQ(kovolib::GraphicsHeap().GetStats().usedBlocks, graphicsBlocks_) << "pixels were not freed";
        EXPECT_EQ(kovolib::ObjectHeap().GetStats().usedBlocks, objectBlocks_) << "a record was not freed";
    }
    // Mounts the files under "data/" and loads one through the loader.
    void Mount(const std::vector<std::pair<std::string, Bytes>>& files) {
        kovolib::ArchiveWriter writer;
        for (const auto& [name, bytes] : files) writer.Add(name, bytes);
        const Bytes archive = writer.Build();
        // A failed ASSERT here returns from Mount alone; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(
            kovolib::ArchiveManager::Instance().LoadFromMemory("data/img.dat", 0, archive.data(), archive.size()));
    }
    ImagePtr Load(const std::string& name, const Bytes& bytes, const uint8_t* palette = nullptr,
                  uint8_t* paletteOut = nullptr) {
        // Mount uses slot 0 each time, and a busy slot refuses a new archive, so the previous one
        // has to go first.
        kovolib::ArchiveManager::Instance().ReleaseAll();
        Mount({{name, bytes}});
        ImageLoader loader;
        // The returned pointer takes ownership of the record, which outlives both the loader and
        // this call.
        return ImagePtr(loader.Load("data/" + name, palette, paletteOut));
    }
    uint32_t graphicsBlocks_ = 0;
    uint32_t objectBlocks_ = 0;
};

TEST_F(ImageTest, ExtensionIsTheExactLastThreeCharacters) {
    // Index 5 means no match. No dot is needed, so "bmp" alone gives 0, while "a.bmpx" ends in
    // "mpx" and "mp" is too short. Case counts, so "a.BMP" is unknown.
    const std::pair<const char*, int> cases[] = {
        {"a.bmp", 0}, {"a.tga", 1}, {"a.pic", 2}, {"a.dds", 3}, {"a.png", 4}, {"a.BMP", 5}, {"a.Png", 5},
        {"a.jpg", 5}, {"bmp", 0},   {"mp", 5},    {"", 5},      {"a.bmpx", 5},
    };
    for (const auto& [name, index] : cases) EXPECT_EQ(ImageLoader::ExtensionIndex(name), index) << name;
}

// Every variant each writer makes decodes, through the archive and the loader's conversion, to the picture
// written: top row first, blue, green, red, alpha.
TEST_F(ImageTest, EveryWrittenVariantLoadsAsTheSamePicture) {
    const Bytes rgba = Reference(false);
    // Variants that store no alpha must come back with 255 in every pixel, so they are compared
    // with this copy; the colours are the same in both.
    const Bytes opaque = Reference(true);
    struct Case {
        const char* name;
        Bytes file;
        Bytes expected;
    };
    // The extension in each name selects the decoder, so it has to match the writer. The files
    // also vary in row order, palette, run-length coding and, for tga24, two id bytes ahead of the
    // pixels that the decoder must step over.
    const Case cases[] = {
        {"bmp24.bmp", kovolib::WriteBmp24(rgba.data(), kW, kH), Bgra(opaque)},
        {"bmp24_topdown.bmp", kovolib::WriteBmp24(rgba.data(), kW, kH, true), Bgra(opaque)},
        {"bmp32.bmp", kovolib::WriteBmp32(rgba.data(), kW, kH), Bgra(rgba)},
        {"bmp32_topdown.bmp", kovolib::WriteBmp32(rgba.data(), kW, kH, true), Bgra(rgba)},
        {"bmp8.bmp", kovolib::WriteBmp8(kIndices.data(), kW, kH, kPaletteRgb), IndexedBgra(kIndices, kPaletteRgb)},
        {"bmp8_topdown.bmp", kovolib::WriteBmp8(kIndices.data(), kW, kH, kPaletteRgb, false, true),
         IndexedBgra(kIndices, kPaletteRgb)},
        {"rle8.bmp", kovolib::WriteBmp8(kIndices.data(), kW, kH, kPaletteRgb, true),
         IndexedBgra(kIndices, kPaletteRgb)},
        {"tga24.tga", kovolib::WriteTga(rgba.data(), kW, kH, false, {'i', 'd'}), Bgra(opaque)},
        {"tga32.tga", kovolib::WriteTga(rgba.data(), kW, kH, true), Bgra(rgba)},
        {"pic.pic", kovolib::WritePic(rgba.data(), kW, kH, false), Bgra(opaque)},
        {"pic_alpha.pic", kovolib::WritePic(rgba.data(), kW, kH, true), Bgra(rgba)},
        {"png.png", kovolib::WritePngRgba(rgba.data(), kW, kH, true), Bgra(rgba)},
        {"png_rgb.png", kovolib::WritePngRgba(rgba.data(), kW, kH, false), Bgra(opaque)},
    };
    for (const Case& c : cases) {
        const ImagePtr image = Load(c.name, c.file);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, kW) << c.name;
        EXPECT_EQ(image->height, kH) << c.name;
        EXPECT_EQ(Pixels(image.get()), c.expected) << c.name;
    }
}

TEST_F(ImageTest, BmpRowsArePaddedToFourBytes) {
    // Five pixels of 24 bits take 15 bytes and pad to 16, six take 18 and pad to 20, and five
    // one-byte indices pad to 8.
    EXPECT_EQ(kovolib::BmpRowSize(5, 24), 16u);
    EXPECT_EQ(kovolib::BmpRowSize(6, 24), 20u);
    EXPECT_EQ(kovolib::BmpRowSize(5, 8), 8u);
    for (int width : {5, 6}) {
        Bytes rgba(static_cast<size_t>(width) * 2 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 13);
        const Bytes file = kovolib::WriteBmp24(rgba.data(), width, 2);
        // 54 bytes are the two BMP headers, 14 + 40; width 5 gives 54 + 2 * 16 = 86.
        EXPECT_EQ(file.size(), 54u + 2 * kovolib::BmpRowSize(width, 24));
        const ImagePtr image = Load("w.bmp", file);
        ASSERT_TRUE(image && image->pixels);
        // Looks at the green byte of the second row's first pixel. Green sits second in both
        // channel orders, so no swap is needed before comparing.
        EXPECT_EQ(Pixels(image.get())[4 * width + 1], rgba[4 * width + 1])
            << "second row misplaced for width " << width;
    }
}

TEST_F(ImageTest, PaletteIndexZeroIsTransparentAndAReplacementPaletteKeepsIt) {
    // Entry 0 is white in the file; index 0 still decodes as transparent black.
    const Bytes file = kovolib::WriteBmp8(kIndices.data(), kW, kH, kPaletteRgb, true);
    uint8_t replacement[1024];
    for (int k = 0; k < 256; ++k) {
        replacement[4 * k] = static_cast<uint8_t>(k);          // blue
        replacement[4 * k + 1] = static_cast<uint8_t>(k + 1);  // green
        replacement[4 * k + 2] = static_cast<uint8_t>(k + 2);  // red
        replacement[4 * k + 3] = 0;                            // not read
    }
    // Starts as zeros so that entries the loader does not write can be recognised below.
    uint8_t fileEntries[1024] = {};
    const ImagePtr image = Load("pal.bmp", file, replacement, fileEntries);
    ASSERT_TRUE(image && image->pixels);
    const Bytes pixels = Pixels(image.get());
    for (size_t i = 0; i < kIndices.size(); ++i) {
        // Indices still come from the file while colours come from the replacement: index 7 gives
        // 7, 8, 9 with alpha 255, and index 0 stays transparent although the replacement has green
        // 1 and red 2 there.
        const uint8_t k = kIndices[i];
        const Bytes expected = k == 0 ? Bytes{0, 0, 0, 0}
                                      : Bytes{static_cast<uint8_t>(k), static_cast<uint8_t>(k + 1),
                                              static_cast<uint8_t>(k + 2), 255};
        EXPECT_EQ(Bytes(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4), expected) << "pixel " << i;
    }
    // The palette output holds the file's own entries as stored (blue, green, red, 0).
    EXPECT_EQ(image->paletteEntries, 8);
    // The count and the entries describe the file's palette, not the 256-entry replacement. Entry
    // 1 is pure red, so its 255 lands in the third byte.
    EXPECT_EQ(Bytes(fileEntries, fileEntries + 8), (Bytes{255, 255, 255, 0, 0, 0, 255, 0}));
    EXPECT_EQ(fileEntries[4 * 7], 252);
    EXPECT_EQ(fileEntries[4 * 8], 0) << "only the entries the file has are copied";

    // A true-colour file has no palette to give.
    const Bytes rgba = Reference(true);
    // Asking for the palette of a file without one is no error: the picture loads and the count is
    // 0.
    uint8_t none[1024] = {};
    const ImagePtr trueColor = Load("tc.bmp", kovolib::WriteBmp24(rgba.data(), kW, kH), nullptr, none);
    ASSERT_TRUE(trueColor && trueColor->pixels);
    EXPECT_EQ(trueColor->paletteEntries, 0);
}

// RLE8 streams written by hand: end of line inside a row and at a row's start, moves, odd copies.
TEST_F(ImageTest, Rle8EndOfLineAndMoveRules) {
    Bytes palette(4 * 256, 0);
    for (int k = 0; k < 256; ++k) palette[4 * k + 2] = static_cast<uint8_t>(k);  // red = index
    struct Case {
        const char* what;
        int32_t width, height;
        Bytes stream;
        Bytes indices;  // decoder rows, bottom row first
    };
    // In the first case the run draws 5, 5 and the end of line moves to row 1. The second end of
    // line finds nothing drawn there and skips to row 2, where the move steps one pixel right and
    // the copy writes 7, 8, 9 and passes over its padding byte. That fills the last row, so no end
    // marker is needed. In the last case the move goes one right and one up, which puts the 6 at
    // index 1 * 2 + 1 = 3.
    const Case cases[] = {
        {"end of line inside a row, then at a row start with nothing drawn skips a row; move; odd copy",
         4, 3,
         {2, 5, 0, 0, 0, 0, 0, 2, 1, 0, 0, 3, 7, 8, 9, 0},
         {5, 5, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}},
        {"a row filled by its runs is not followed by an empty row", 2, 2,
         {2, 1, 0, 0, 2, 2, 0, 0, 0, 1},
         {1, 1, 2, 2}},
        {"an end of bitmap leaves the rest transparent", 3, 2,
         {1, 4, 0, 1, 3, 9},
         {4, 0, 0, 0, 0, 0}},
        {"a move by rows", 2, 3,
         {0, 2, 1, 1, 1, 6, 0, 0, 2, 3},
         {0, 0, 0, 6, 3, 3}},
    };
    for (const Case& c : cases) {
        kovolib::BmpHeader header;
        header.width = c.width;
        header.height = c.height;
        header.bitsPerPixel = 8;
        // Compression 1 is RLE8 in the BMP format.
        header.compression = 1;
        const Bytes file = kovolib::BuildBmp(header, palette, c.stream);
        // Decode is called directly, without the loader's conversion, so rows stay in file order
        // and red is the first byte of a pixel.
        kovolib::ImageRecord* image = ImageLoader::Decode("r.bmp", file.data(), file.size(), nullptr, nullptr);
        ImagePtr owner(image);
        ASSERT_TRUE(image && image->pixels) << c.what;
        for (size_t i = 0; i < c.indices.size(); ++i) {
            EXPECT_EQ(image->pixels[4 * i], c.indices[i]) << c.what << " at " << i;
            // Pixels the stream never reaches read as index 0 and are therefore transparent.
            EXPECT_EQ(image->pixels[4 * i + 3], c.indices[i] ? 255 : 0) << c.what << " at " << i;
        }
    }
}

// Damaged and unsupported files give a record without pixels and a log line naming the file; nothing is
// read or written out of bounds (the suite runs under AddressSanitizer).
TEST_F(ImageTest, DamagedFilesGiveNoPixelsAndALogLine) {
    const Bytes rgba = Reference(false);
    // Takes the bytes by value, so the source file stays intact for the next case. at() throws on
    // an offset past the end, so a wrong patch position fails the test instead of writing outside
    // the vector.
    auto patched = [](Bytes b, size_t at, std::initializer_list<uint8_t> values) {
        for (uint8_t v : values) b.at(at++) = v;
        return b;
    };
    auto withU32 = [](Bytes b, size_t at, uint32_t v) {
        platform::StoreU32(b.data() + at, v);
        return b;
    };
    // The 16 palette bytes make four entries. The picture size and the stream are chosen
    // separately, so a stream can be made to overrun its picture.
    auto rle = [](int32_t w, int32_t h, const Bytes& stream) {
        kovolib::BmpHeader header;
        header.width = w;
        header.height = h;
        header.bitsPerPixel = 8;
        header.compression = 1;
        return kovolib::BuildBmp(header, Bytes(16, 0x40), stream);
    };
    const Bytes bmp24 = kovolib::WriteBmp24(rgba.data(), kW, kH);
    const Bytes bmp8 = kovolib::WriteBmp8(kIndices.data(), kW, kH, kPaletteRgb);
    const Bytes tga = kovolib::WriteTga(rgba.data(), kW, kH, true);
    const Bytes pic = kovolib::WritePic(rgba.data(), kW, kH, true);
    const Bytes png = kovolib::WritePngRgba(rgba.data(), kW, kH, true);
    Bytes pngBadCrc = png;
    // A PNG closes with a 12-byte IEND chunk, and the four bytes before that are the previous
    // chunk's CRC, so 20 from the end falls in that chunk's data.
    pngBadCrc[pngBadCrc.size() - 20] ^= 0x55;  // inside the image data: a CRC or inflate error

    // Two 16-bit pixels make a four-byte row, so the eight bytes passed below are a complete
    // picture and the depth is the reason for refusal.
    kovolib::BmpHeader h16;
    h16.width = 2;
    h16.height = 2;
    h16.bitsPerPixel = 16;

    struct Case {
        const char* name;
        Bytes file;
    };
    // A height of 0x80000000 has no positive counterpart in 32 bits, so it cannot simply be
    // negated as a top-down height. 60000 x 60000 pixels need 14,400,000,000 bytes, which would
    // wrap in 32 bits; 4000 x 4000 need 64,000,000, which would not, and must be refused too.
    // rle_no_end stops with rows unfilled, unlike a stream that ends on a full picture. In the PIC
    // rows of two pixels, 130 means a run of 130 - 127 = 3, 128 takes its count 9 from the next
    // two bytes, and 5 announces six literal pixels.
    const Case cases[] = {
        {"bad_signature.bmp", patched(bmp24, 0, {'X', 'M'})},
        {"header_cut.bmp", Bytes(bmp24.begin(), bmp24.begin() + 40)},
        {"sixteen_bits.bmp", kovolib::BuildBmp(h16, {}, Bytes(8, 0))},
        {"compressed_24.bmp", withU32(bmp24, 30, 1)},
        {"offset_past_end.bmp", withU32(bmp24, 10, 100000)},
        {"rows_cut.bmp", Bytes(bmp24.begin(), bmp24.end() - 8)},
        {"width_zero.bmp", withU32(bmp24, 18, 0)},
        {"width_negative.bmp", withU32(bmp24, 18, 0xFFFFFFF0u)},
        {"height_min.bmp", withU32(bmp24, 22, 0x80000000u)},
        {"huge.bmp", withU32(withU32(rle(1, 1, {0, 1}), 18, 60000), 22, 60000)},
        {"heap_sized.bmp", withU32(withU32(rle(1, 1, {0, 1}), 18, 4000), 22, 4000)},
        {"palette_cut.bmp", Bytes(bmp8.begin(), bmp8.begin() + 60)},
        {"rle_run_past_end.bmp", rle(2, 2, {3, 1, 2, 1, 0, 1})},
        {"rle_copy_past_end.bmp", rle(2, 1, {0, 3, 1, 2, 3, 0, 0, 1})},
        {"rle_copy_past_file.bmp", rle(8, 2, {0, 6, 1, 2})},
        {"rle_move_past_end.bmp", rle(2, 2, {0, 2, 1, 2, 0, 1})},
        {"rle_move_cut.bmp", rle(2, 2, {0, 2, 1})},
        {"rle_no_end.bmp", rle(4, 4, {2, 1, 0, 0})},
        {"tga_rle.tga", patched(tga, 2, {10})},
        {"tga_colormap.tga", patched(tga, 1, {1})},
        {"tga_16.tga", patched(tga, 16, {16})},
        {"tga_cut.tga", Bytes(tga.begin(), tga.end() - 1)},
        {"tga_header.tga", Bytes(tga.begin(), tga.begin() + 10)},
        {"tga_id_past_end.tga", patched(Bytes(tga.begin(), tga.begin() + 30), 0, {200})},
        {"pic_no_mark.pic", patched(pic, 88, {'P', 'I', 'C', 'X'})},
        {"pic_type.pic", patched(pic, 106, {1})},
        {"pic_chained_two.pic", patched(pic, 104, {2})},
        {"pic_cut.pic", Bytes(pic.begin(), pic.end() - 3)},
        {"pic_header.pic", Bytes(pic.begin(), pic.begin() + 100)},
        {"pic_run_past_row.pic", kovolib::BuildPic(2, 1, {kovolib::PicPacket{}}, {130, 1, 2, 3})},
        {"pic_long_run_past_row.pic", kovolib::BuildPic(2, 1, {kovolib::PicPacket{}}, {128, 0, 9, 1, 2, 3})},
        {"pic_literal_past_row.pic", kovolib::BuildPic(2, 1, {kovolib::PicPacket{}}, {5, 1, 2, 3})},
        {"png_signature.png", patched(png, 1, {'Q'})},
        {"png_cut.png", Bytes(png.begin(), png.begin() + png.size() / 2)},
        {"png_crc.png", pngBadCrc},
        {"dds.dds", Bytes(128, 0)},
    };
    for (const Case& c : cases) {
        const std::string before = kovolib::SystemLog::Instance().Text();
        const ImagePtr image = Load(c.name, c.file);
        // A damaged file still yields a record, just without pixels. No record at all is the
        // answer for a missing entry or an unknown extension.
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->pixels, nullptr) << c.name;
        // Keeps just the text added by this load; the log has to grow without being released
        // inside the loop.
        const std::string logged = kovolib::SystemLog::Instance().Text().substr(before.size());
        EXPECT_NE(logged.find(c.name), std::string::npos) << c.name << " not named in the log: " << logged;
    }
}

// Every prefix and a spread of single-byte changes of every format: never a crash or a stray write, and a
// file cut inside its pixel data never decodes.
TEST_F(ImageTest, TruncatedAndCorruptedFilesAreSafe) {
    const Bytes rgba = Reference(false);
    const std::pair<const char*, Bytes> files[] = {
        {"t.bmp", kovolib::WriteBmp24(rgba.data(), kW, kH)},
        {"t32.bmp", kovolib::WriteBmp32(rgba.data(), kW, kH)},
        {"t8.bmp", kovolib::WriteBmp8(kIndices.data(), kW, kH, kPaletteRgb)},
        {"r8.bmp", kovolib::WriteBmp8(kIndices.data(), kW, kH, kPaletteRgb, true)},
        {"t.tga", kovolib::WriteTga(rgba.data(), kW, kH, true)},
        {"t.pic", kovolib::WritePic(rgba.data(), kW, kH, true)},
        {"t.png", kovolib::WritePngRgba(rgba.data(), kW, kH, true)},
    };
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (const auto& [name, file] : files) {
        // Prefixes shorter than half the file, the empty one included, must give a record without
        // pixels.
        for (size_t n = 0; n < file.size() / 2; ++n) {
            ImagePtr image(ImageLoader::Decode(name, file.data(), n, nullptr, nullptr));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->pixels, nullptr) << name << " cut to " << n;
        }
        // Nothing is expected of the longer prefixes, since one may lack just trailing bytes the
        // picture can do without. The temporary frees the record at once, and a leak would show in
        // TearDown.
        for (size_t n = file.size() / 2; n < file.size(); ++n)
            ImagePtr(ImageLoader::Decode(name, file.data(), n, nullptr, nullptr));
        for (int i = 0; i < 300; ++i) {
            Bytes damaged = file;
            // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Its upper bits
            // then choose the position and the new byte.
            seed = seed * 1103515245u + 12345u;
            damaged[(seed >> 8) % damaged.size()] = static_cast<uint8_t>(seed >> 24);
            // Either outcome is accepted, because a changed colour byte can still be a valid
            // picture.
            ImagePtr(ImageLoader::Decode(name, damaged.data(), damaged.size(), nullptr, nullptr));
        }
    }
}

// PNGs of every colour type made with libpng decode to four bytes a pixel.
TEST_F(ImageTest, PngColourTypesWidenToRgba) {
    auto png = [](int colorType, int bitDepth, Bytes rows, Bytes palette = {}, Bytes trns = {},
                  bool interlaced = false) {
        kovolib::PngImage p;
        p.width = 2;
        p.height = 2;
        p.colorType = colorType;
        p.bitDepth = bitDepth;
        p.rows = std::move(rows);
        p.palette = std::move(palette);
        p.transparency = std::move(trns);
        p.interlaced = interlaced;
        return kovolib::WritePng(p);
    };
    struct Case {
        const char* name;
        Bytes file;
        Bytes expected;  // final layout, top row first
    };
    // Two-bit grey widens by 255 / 3 = 85, so sample 1 becomes 85 and 3 becomes 255. Of a 16-bit
    // sample the high byte, stored first, is kept. In the palette case entries 0 and 1 take alpha
    // 0 and 128, and entry 2, beyond the transparency list, is opaque; index 0 keeps its colour
    // here, unlike in a BMP. The key 4, 5, 6, given as 16-bit values, turns matching pixels to
    // alpha 0 without clearing them.
    const Case cases[] = {
        {"grey.png", png(0, 8, {0, 85, 170, 255}),
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        {"grey2.png", png(0, 2, {0x10, 0xC0}),  // 0,1 / 3,0 in two-bit samples
         {0, 0, 0, 255, 85, 85, 85, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey_alpha.png", png(4, 8, {10, 20, 30, 40, 50, 60, 70, 80}),
         {10, 10, 10, 20, 30, 30, 30, 40, 50, 50, 50, 60, 70, 70, 70, 80}},
        {"rgb16.png", png(2, 16, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0}),
         {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}},
        {"palette_trns.png", png(3, 8, {0, 1, 2, 1}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {0, 128}),
         {30, 20, 10, 0, 60, 50, 40, 128, 90, 80, 70, 255, 60, 50, 40, 128}},
        {"rgb_key.png", png(2, 8, {1, 2, 3, 4, 5, 6, 4, 5, 6, 1, 2, 3}, {}, {0, 4, 0, 5, 0, 6}),
         {3, 2, 1, 255, 6, 5, 4, 0, 6, 5, 4, 0, 3, 2, 1, 255}},
        {"interlaced.png", png(6, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {}, {}, true),
         {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}},
    };
    for (const Case& c : cases) {
        // An empty file would mean the PNG was never written, which is kept apart from a decoding
        // failure.
        ASSERT_FALSE(c.file.empty()) << c.name;
        const ImagePtr image = Load(c.name, c.file);
        ASSERT_TRUE(image && image->pixels) << c.name;
        EXPECT_EQ(Pixels(image.get()), c.expected) << c.name;
    }
}

TEST_F(ImageTest, PicDecodesAlikeTwiceFromOneLoadedArchive) {
    const Bytes rgba = Reference(false);
    // Mounted once by hand, because the Load helper would mount a fresh copy each time. If
    // decoding altered the mounted bytes, the second picture would differ.
    Mount({{"twice.pic", kovolib::WritePic(rgba.data(), kW, kH, true)}});
    ImageLoader loader;
    const ImagePtr first(loader.Load("data/twice.pic"));
    const ImagePtr second(loader.Load("data/twice.pic"));
    ASSERT_TRUE(first && second && first->pixels && second->pixels);
    EXPECT_EQ(first->width, second->width);
    EXPECT_EQ(first->height, second->height);
    EXPECT_EQ(Pixels(first.get()), Pixels(second.get()));
}

TEST_F(ImageTest, MissingEntriesAndUnknownExtensionsGiveNoRecord) {
    // b.BMP holds a valid bitmap, so it is the upper-case extension that refuses it.
    Mount({{"a.jpg", Bytes(10, 1)}, {"b.BMP", kovolib::WriteBmp24(Reference(true).data(), kW, kH)}});
    ImageLoader loader;
    EXPECT_EQ(loader.Load("data/missing.bmp"), nullptr);
    EXPECT_EQ(loader.Load("data/a.jpg"), nullptr);
    EXPECT_EQ(loader.Load("data/b.BMP"), nullptr);
}

TEST_F(ImageTest, LoadFileReadsFromDisk) {
    testsupport::TempDir dir;
    const Bytes rgba = Reference(false);
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("thumb.bmp"), kovolib::WriteBmp32(rgba.data(), kW, kH)));
    ImageLoader loader;
    // Reads the path straight from disk with nothing mounted, and the pixels get the same final
    // layout as those from an archive.
    const ImagePtr image(loader.LoadFile(dir.File("thumb.bmp")));
    ASSERT_TRUE(image && image->pixels);
    EXPECT_EQ(Pixels(image.get()), Bgra(rgba));
    EXPECT_EQ(loader.LoadFile(dir.File("none.bmp")), nullptr);
}

}  // namespace
