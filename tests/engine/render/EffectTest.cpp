/*
 * Checks the effect text format and the effects built from it, using one source text with two
 * techniques. The parser tests need no device: they turn text into a description, write it back
 * and compare, then feed in malformed texts that must be refused with a message. The device tests
 * share a fixture with a 64 x 64 window and a render device; they draw a quad over half the target
 * through an effect and judge it by single pixels read back. Technique and parameters must be set
 * before the passes run, because the drawing helper uses whatever is current.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/assets/EffectFile.h"
#include "engine/render/Effect.h"
#include "platform/RenderDevice.h"
#include "platform/Window.h"

using namespace kovolib;

namespace {

// The techniques use different uniforms: flat reads Offset and Tint, textured reads Gain and
// Picture. The common parts stand before the first technique and serve both. Offset is multiplied
// from the right, so positions are row vectors.
const char* kTwoTechniques = R"(@effect 1
@vertex-common
layout(location = LV_POSITION) in vec4 aPosition;
layout(location = LV_TEXCOORD0) in vec2 aUv;
out vec2 vUv;
@fragment-common
in vec2 vUv;
layout(location = 0) out vec4 colour;
@sampler Picture filter=point address=clamp
@technique flat
@pass
@vertex
uniform mat4 Offset;
void main() { vUv = aUv; gl_Position = lvClip(vec4(aPosition.xyz, 1.0) * Offset); }
@fragment
uniform vec4 Tint;
void main() { colour = lvAlphaTest(Tint); }
@technique textured
@pass
@vertex
void main() { vUv = aUv; gl_Position = lvClip(vec4(aPosition.xyz, 1.0)); }
@fragment
uniform float Gain;
uniform sampler2D Picture;
void main() { colour = texture(Picture, vUv) * Gain; }
)";

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(EffectFile, ParsesAndWritesBack) {
    const auto bytes = Bytes(kTwoTechniques);
    EffectDesc desc;
    std::string error;
    ASSERT_TRUE(ParseEffect(bytes.data(), bytes.size(), &desc, &error)) << error;
    ASSERT_EQ(desc.techniques.size(), 2u);
    EXPECT_EQ(desc.techniques[1].name, "textured");
    ASSERT_EQ(desc.samplers.size(), 1u);
    EXPECT_EQ(desc.samplers[0].filter, 1u);
    EXPECT_EQ(desc.samplers[0].address, 3u);

    // Written text is compared with written text, not with the source: the layout may differ from
    // the source, but once written it must survive another reading and writing unchanged.
    const std::string again = WriteEffect(desc);
    EffectDesc reread;
    ASSERT_TRUE(ParseEffect(reinterpret_cast<const uint8_t*>(again.data()), again.size(), &reread, &error)) << error;
    EXPECT_EQ(WriteEffect(reread), again);
    EXPECT_EQ(reread.techniques[0].passes[0].fragment, desc.techniques[0].passes[0].fragment);

    // Line ends of one, two or more carriage returns and a line feed read as plain lines, so reading what was
    // written gives the same description.
    std::string crlf;
    // Each line feed becomes CR CR LF and the line inserted next ends in CR LF, so one file mixes
    // both kinds. The search still matches after the conversion because the text it looks for
    // holds no line end.
    for (char c : std::string(kTwoTechniques)) crlf += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
    crlf.insert(crlf.find("void main() { colour = lvAlphaTest"), "int a;\r\n");
    EffectDesc fromCrlf;
    ASSERT_TRUE(ParseEffect(reinterpret_cast<const uint8_t*>(crlf.data()), crlf.size(), &fromCrlf, &error)) << error;
    const std::string written = WriteEffect(fromCrlf);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EffectDesc roundTrip;
    ASSERT_TRUE(ParseEffect(reinterpret_cast<const uint8_t*>(written.data()), written.size(), &roundTrip, &error));
    EXPECT_EQ(WriteEffect(roundTrip), written);
    EXPECT_EQ(fromCrlf.techniques[0].passes[0].fragment, "uniform vec4 Tint;\nint a;\nvoid main() { colour = lvAlphaTest(Tint); }\n");
}

TEST(EffectFile, RefusesMalformedFiles) {
    // The cases go from the whole file to its details: no header, a version other than 1, code
    // before the header, no technique, a technique without a pass, a pass without a fragment
    // shader, a shader outside a pass, a repeated technique name, then a nameless sampler, an
    // unknown filter, an unknown directive and code that belongs to no section.
    const char* bad[] = {
        "",
        "@effect 2\n@technique a\n@pass\n@vertex\nx\n@fragment\ny\n",
        "code first\n@effect 1\n",
        "@effect 1\n",
        "@effect 1\n@technique a\n",
        "@effect 1\n@technique a\n@pass\n@vertex\nx\n",
        "@effect 1\n@vertex\nx\n",
        "@effect 1\n@technique a\n@pass\n@vertex\nx\n@fragment\ny\n@technique a\n@pass\n@vertex\nx\n@fragment\ny\n",
        "@effect 1\n@sampler\n",
        "@effect 1\n@sampler s filter=cubic\n",
        "@effect 1\n@bogus\n",
        "@effect 1\nstray code\n",
    };
    for (const char* text : bad) {
        EffectDesc desc;
        std::string error;
        EXPECT_FALSE(ParseEffect(reinterpret_cast<const uint8_t*>(text), std::strlen(text), &desc, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // The length is given because a string built from the literal alone would end at the NUL: ten
    // characters of header line plus the NUL make 11. The null last argument asks for the refusal
    // without a message.
    const std::string withNul("@effect 1\n\0", 11);
    EffectDesc desc;
    EXPECT_FALSE(ParseEffect(reinterpret_cast<const uint8_t*>(withNul.data()), withNul.size(), &desc, nullptr));
}

class EffectDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(platform::AcquireVideo(&error)) << error;
        window_ = platform::Window::Create("effect test", 64, 64, true, &error);
        ASSERT_TRUE(window_) << error;
        device_ = platform::RenderDevice::Create(window_.get(), 64, 64, platform::RenderDevice::Renderer::Any, &error);
        ASSERT_TRUE(device_) << error;
    }
    void TearDown() override {
        // Released in the reverse order of creation: the effect was made on the device and the
        // device on the window. Left to the member destructors, they would go after ReleaseVideo.
        effect_.reset();
        device_.reset();
        window_.reset();
        platform::ReleaseVideo();
    }
    // A quad over the left half of the target in clip space.
    void DrawLeftHalf() {
        // The layout must match the vertex format set below: three floats of position, a 32-bit
        // colour and two floats of texture coordinates, 24 bytes in all. The corners are in strip
        // order, so four vertices give two triangles, and u runs from 0 to 1 across the half.
        struct V {
            float x, y, z;
            uint32_t c;
            float u, v;
        } quad[4] = {{-1, 1, 0.5f, 0xFFFFFFFF, 0, 0}, {0, 1, 0.5f, 0xFFFFFFFF, 1, 0},
                     {-1, -1, 0.5f, 0xFFFFFFFF, 0, 1}, {0, -1, 0.5f, 0xFFFFFFFF, 1, 1}};
        device_->SetFVF(platform::kFvfXyzDiffuseTex1);
        ASSERT_TRUE(device_->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, quad, sizeof(V)));
    }
    uint32_t Pixel(int x, int y) {
        uint32_t p = 0;
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. After a failed read the result is normally still 0.
        EXPECT_TRUE(device_->ReadPixels(device_->BackBuffer(), x, y, 1, 1, &p));
        return p;
    }
    // Draws the quad with the current technique, which must have exactly one pass. A failed ASSERT
    // leaves this helper but not the calling test.
    void RunPasses() {
        uint32_t passes = 0;
        ASSERT_TRUE(effect_->Begin(&passes));
        ASSERT_EQ(passes, 1u);
        ASSERT_TRUE(effect_->BeginPass(0));
        DrawLeftHalf();
        effect_->EndPass();
        effect_->End();
    }
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::RenderDevice> device_;
    std::unique_ptr<Effect> effect_;
};

TEST_F(EffectDeviceTest, ParametersReachEveryTechniqueTheyAreUsedIn) {
    const auto bytes = Bytes(kTwoTechniques);
    std::string error;
    effect_ = Effect::Create(device_.get(), bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(effect_) << error;
    // Without depth test and culling, neither the quad's depth of 0.5 nor the winding of its
    // triangles can hide it.
    device_->SetRenderState(platform::RS::ZEnable, 0);
    device_->SetRenderState(platform::RS::CullMode, platform::Cull::None);

    const EffectHandle tint = effect_->GetParameterByName("Tint");
    const EffectHandle offset = effect_->GetParameterByName("Offset");
    const EffectHandle picture = effect_->GetParameterByName("Picture");
    const EffectHandle gain = effect_->GetParameterByName("Gain");
    EXPECT_EQ(effect_->GetParameterByName("Missing"), kNoHandle);
    EXPECT_FALSE(effect_->SetFloat(kNoHandle, 1.0f));
    ASSERT_NE(tint, kNoHandle);
    ASSERT_NE(picture, kNoHandle);

    // Flat technique, moved right by one clip unit: the right half turns red.
    device_->Clear(platform::kClearTarget, 0xFF000000, 1.0f, 0);
    ASSERT_TRUE(effect_->SetTechnique(effect_->GetTechniqueByName("flat")));
    EXPECT_TRUE(effect_->SetVector(tint, Vec4{1, 0, 0, 1}));
    EXPECT_TRUE(effect_->SetMatrix(offset, MatrixTranslation(1, 0, 0)));
    RunPasses();
    // The quad covers clip x -1..0 and the offset moves it to 0..1, columns 32..63. Column 48 is
    // therefore red and column 16 keeps the clear colour.
    EXPECT_EQ(Pixel(48, 32), 0xFFFF0000u);
    EXPECT_EQ(Pixel(16, 32), 0xFF000000u);

    // Textured technique: a 2x1 texture, blue then green, scaled by the gain, sampled with the point filter.
    auto texture = device_->CreateTexture(2, 1, platform::TextureFormat::A8R8G8B8, false);
    const uint32_t texels[2] = {0xFF0000FF, 0xFF00FF00};
    // The 8 is the row pitch in bytes: two texels of four bytes.
    ASSERT_TRUE(texture->Update(0, 0, 2, 1, texels, 8));
    // Clearing removes the red of the first drawing, so the pixels read below come from the
    // textured technique.
    device_->Clear(platform::kClearTarget, 0xFF000000, 1.0f, 0);
    ASSERT_TRUE(effect_->SetTechnique(effect_->GetTechniqueByName("textured")));
    EXPECT_TRUE(effect_->SetTexture(picture, texture.get()));
    EXPECT_TRUE(effect_->SetFloat(gain, 0.5f));
    RunPasses();
    // Column 4 has u = 4.5 / 32 = 0.14, in the first texel, and column 28 has u = 0.89, in the
    // second. The point filter keeps blue and green unmixed, and a gain of 0.5 turns 255 into
    // 127.5, hence 128 with some room for rounding.
    const uint32_t left = Pixel(4, 32), right = Pixel(28, 32);
    EXPECT_NEAR(static_cast<int>(left & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>((right >> 8) & 0xFF), 128, 2);
    // This technique does not use Offset, so the quad is back on the left and the right half stays
    // black.
    EXPECT_EQ(Pixel(48, 32), 0xFF000000u);
    EXPECT_EQ(device_->GetProgram(), nullptr);  // End leaves the built-in pipeline current
    // Effect and texture are released before the error check, so that GL errors raised by their
    // release are caught too.
    effect_.reset();
    texture.reset();
    EXPECT_EQ(device_->TakeGlError(), 0u);
}

TEST_F(EffectDeviceTest, CompileErrorsAndMissingEntriesGiveNoEffect) {
    // The text is well formed and parses; it is the undeclared name in the vertex shader that
    // fails to compile. The message must say which technique and pass it came from.
    const auto bytes = Bytes("@effect 1\n@technique t\n@pass\n@vertex\nvoid main() { nonsense; }\n@fragment\n"
                             "void main() {}\n");
    std::string error;
    EXPECT_EQ(Effect::Create(device_.get(), bytes.data(), bytes.size(), &error), nullptr);
    EXPECT_NE(error.find("technique t pass 0"), std::string::npos) << error;
    EXPECT_EQ(Effect::CreateFromArchive(device_.get(), "data/shader/none.fxb", &error), nullptr);
    EXPECT_EQ(error, "not found");
}

}  // namespace
