// The effects of the full-screen passes: bloom (scene and bright parts drawn at once, tone mapping, quarter-size
// blur), monotone, shadow map, heat haze and the growing blur. Each is our effect text, looked up by the passes
// through the technique and parameter names below.
#include "tools/content/PassShaders.h"

#include "tools/DataTree.h"

namespace datatool {
namespace {

// Pieces shared by the lit effects (bloom scene drawing and shadow receivers): the vertex outputs, the fog, and
// the visibility of a point from the shadow light.
const char* const kLitVertexCommon = R"(layout(location = LV_POSITION) in vec3 aPosition;
layout(location = LV_NORMAL) in vec3 aNormal;
layout(location = LV_DIFFUSE) in vec4 aDiffuse;
layout(location = LV_TEXCOORD0) in vec2 aTexCoord;
uniform mat4 LightVProjMatrix;
out vec4 vDiffuse;
out vec2 vTexCoord;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vLightClip;
void Pass(mat4 world) {
    vec4 p = vec4(aPosition, 1.0) * world;
    vWorldPos = p.xyz;
    vNormal = (vec4(aNormal, 0.0) * world).xyz;
    vDiffuse = aDiffuse;
    vTexCoord = aTexCoord;
    vLightClip = p * LightVProjMatrix;
}
)";

// Follows kLitVertexCommon, whose Pass fills these inputs. Fog with near 100 and far 300 mixes in
// a quarter of the fog colour at distance 150; the lower bound on the range avoids dividing by
// zero when both are equal. Visibility flips y because clip space points up and the map's rows run
// down. A point at depth 0.500 stays lit over a stored 0.496, since 0.495 is not greater, but
// falls in shadow over 0.490. Surface doubles the vertex colour, so 0.5 leaves the texture
// unchanged.
const char* const kLitFragmentCommon = R"(in vec4 vDiffuse;
in vec2 vTexCoord;
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vLightClip;
uniform sampler2D BaseTexture;
uniform sampler2D ShadowMap;
uniform vec4 CameraPos;
uniform vec4 FogColor;
uniform vec2 FogNearFar;
// Linear fog by distance from the eye, as the basic mesh effect fogs: none at near and closer, the fog colour
// at far and beyond.
vec4 Fog(vec4 c) {
    float range = max(FogNearFar.y - FogNearFar.x, 0.0001);
    float f = clamp((distance(vWorldPos, CameraPos.xyz) - FogNearFar.x) / range, 0.0, 1.0);
    return vec4(mix(c.rgb, FogColor.rgb, f), c.a);
}
// 1 where the light reaches the point, 0 where a caster lies nearer the light. Points outside the map are lit.
// The map holds depth from 0 (near) to 1 (far, where nothing was drawn). A caster must lie nearer by more than
// 0.005 of the light's depth range (6 to 9 units in the fields): a surface turned nearly edge-on to the light
// changes its depth by several units across one texel of the map, and would otherwise read its own depth from
// the neighbouring texel as a caster before it, in speckles and stripes of shadow over lit walls.
float Visibility() {
    vec3 ndc = vLightClip.xyz / vLightClip.w;
    vec2 uv = vec2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5);
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0 || ndc.z > 1.0) return 1.0;
    return ndc.z - 0.005 > texture(ShadowMap, uv).r ? 0.0 : 1.0;
}
// Light falling on the point, as the basic mesh effect lights: ambient everywhere, the light colour as far as
// the surface faces the light and is not in shadow. Points without a normal are fully lit where the light
// reaches them.
vec3 Lighting(vec3 towardsLight, float visibility, vec3 ambient, vec3 lightColour) {
    float n = length(vNormal);
    if (n <= 0.0) return mix(ambient, vec3(1.0), visibility);
    return ambient + lightColour * max(dot(vNormal / n, towardsLight), 0.0) * visibility;
}
// A lit mesh surface: vertex colours tint with mid grey as neutral, each channel held to 1.
vec4 Surface(vec3 light) {
    vec4 c = texture(BaseTexture, vTexCoord) * vec4(vDiffuse.rgb * 2.0 * light, vDiffuse.a);
    return vec4(min(c.rgb, vec3(1.0)), c.a);
}
)";

// One effect with four techniques, for each combination of fog and shadow, sharing Vertex and
// Emit. Fog is applied before Emit splits the colour, so a bright fog colour also feeds the bloom.
// With a border of 0.7, a channel of 0.9 puts 0.2 in the second target and one of 0.5 puts 0. The
// techniques without shadow pass a visibility of 1 and never sample the map.
std::string BrightnessEffect() {
    std::string text = "@effect 1\n@vertex-common\n";
    text += kLitVertexCommon;
    text += R"(uniform mat4 World;
uniform mat4 WorldViewProjection;
void Vertex() {
    Pass(World);
    gl_Position = lvClip(vec4(aPosition, 1.0) * WorldViewProjection);
}
@fragment-common
)";
    // Must stand before the text below, whose functions call Surface, Lighting, Fog and
    // Visibility: GLSL needs a function declared before its use.
    text += kLitFragmentCommon;
    text += R"(uniform vec3 LightDir;
uniform vec4 LightColor;
uniform vec4 Ambient;
uniform float BrightnessBorder;
layout(location = 0) out vec4 scene;
layout(location = 1) out vec4 bright;
vec4 Lit(float visibility) { return Surface(Lighting(-LightDir, visibility, Ambient.rgb, LightColor.rgb)); }
// The lit scene to the first target; what exceeds the border to the second.
void Emit(vec4 c) {
    c = lvAlphaTest(c);
    scene = c;
    bright = vec4(max(c.rgb - vec3(BrightnessBorder), vec3(0.0)), c.a);
}
@sampler BaseTexture filter=linear address=wrap
@sampler ShadowMap filter=point address=clamp
@technique brightness_sampling
@pass
@vertex
void main() { Vertex(); }
@fragment
void main() { Emit(Lit(1.0)); }
@technique brightness_sampling_fog
@pass
@vertex
void main() { Vertex(); }
@fragment
void main() { Emit(Fog(Lit(1.0))); }
@technique brightness_sampling_shadow
@pass
@vertex
void main() { Vertex(); }
@fragment
void main() { Emit(Lit(Visibility())); }
@technique brightness_sampling_fog_shadow
@pass
@vertex
void main() { Vertex(); }
@fragment
void main() { Emit(Fog(Lit(Visibility()))); }
)";
    return text;
}

// An effect of one technique with one pass that draws a textured quad: the rectangle in target pixels of the
// bloom's quarter-size steps, or a full-screen quad in the 2D world placed by "Mat".
enum class Quad { Pixels, World };

// Wraps a fragment body in the shared quad text. The fragment must declare its own uniforms,
// define main, read vTexCoord and write colour. The samplers text must end in a newline, because
// the technique line follows it directly.
std::string QuadEffect(Quad quad, const char* samplers, const char* technique, const char* fragment) {
    std::string text = "@effect 1\n@vertex-common\n";
    // This choice and the one for gl_Position below belong together: pixel quads carry a four-part
    // position that is used as it is, world quads a three-part one that Mat transforms.
    text += quad == Quad::Pixels ? "layout(location = LV_POSITION) in vec4 aPosition;\n"
                                 : "layout(location = LV_POSITION) in vec3 aPosition;\nuniform mat4 Mat;\n";
    text += "layout(location = LV_TEXCOORD0) in vec2 aTexCoord;\nout vec2 vTexCoord;\n"
            "@fragment-common\nin vec2 vTexCoord;\nlayout(location = 0) out vec4 colour;\n";
    text += samplers;
    // The vertex main opened here is closed by the brace that begins the fragment section.
    text += std::string("@technique ") + technique + "\n@pass\n@vertex\nvoid main() {\n    vTexCoord = aTexCoord;\n";
    text += quad == Quad::Pixels ? "    gl_Position = lvPretransformed(aPosition);\n"
                                 : "    gl_Position = lvClip(vec4(aPosition, 1.0) * Mat);\n";
    text += "}\n@fragment\n";
    text += fragment;
    return text;
}

const char* const kToneMapping = R"(uniform sampler2D Bright;
uniform float AddColor;
void main() {
    // A quarter-size pixel stands for 4 x 4 full-size ones: four filtered taps of 2 x 2 each.
    vec2 texel = 1.0 / vec2(textureSize(Bright, 0));
    vec3 sum = texture(Bright, vTexCoord + texel * vec2(-1.0, -1.0)).rgb
             + texture(Bright, vTexCoord + texel * vec2(1.0, -1.0)).rgb
             + texture(Bright, vTexCoord + texel * vec2(-1.0, 1.0)).rgb
             + texture(Bright, vTexCoord + texel * vec2(1.0, 1.0)).rgb;
    colour = vec4(sum * 0.25 * AddColor, 1.0);
}
)";

// NextU and NextV are the size of one source texel in texture coordinates, for example 1/256 for a
// width of 256; other values, or point filtering, break the kernel. The weights add up to 1, so
// overall brightness is kept: a lone texel of 1.0 leaves 0.25 on itself, 0.125 beside it and
// 0.0625 at the corners.
const char* const kBlurFilter = R"(uniform sampler2D Source;
uniform float NextU;
uniform float NextV;
void main() {
    // 1 2 1 in both directions, one texel apart. Each filtered tap half a texel off the centre both ways is the
    // mean of a 2 x 2 block; the four such taps together weigh the centre 4, the edges 2 and the corners 1
    // (of 16): the same kernel as nine point taps, for four fetches.
    vec2 h = 0.5 * vec2(NextU, NextV);
    vec3 sum = texture(Source, vTexCoord + vec2(-h.x, -h.y)).rgb
             + texture(Source, vTexCoord + vec2(h.x, -h.y)).rgb
             + texture(Source, vTexCoord + vec2(-h.x, h.y)).rgb
             + texture(Source, vTexCoord + vec2(h.x, h.y)).rgb;
    colour = vec4(sum * 0.25, 1.0);
}
)";

// The amount goes out as alpha, so keeping colours near the centre depends on blending this quad
// over the coloured picture. With a radius of 0.5, a point 0.25 from the centre gets alpha 0.5,
// half grey. The grey weights add up to 1, so white stays white.
const char* const kMonoTone = R"(uniform sampler2D Picture;
// The tint of the grey picture; with a radius above 0 the picture keeps its colours within that distance of
// the centre and turns grey towards it. Nothing sets them: these values apply.
uniform vec3 SepiaColor = vec3(1.0, 1.0, 1.0);
uniform vec2 CenterTexel = vec2(0.5, 0.5);
uniform float Radius = 0.0;
void main() {
    vec4 c = texture(Picture, vTexCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float amount = Radius > 0.0 ? clamp(distance(vTexCoord, CenterTexel) / Radius, 0.0, 1.0) : 1.0;
    colour = vec4(vec3(grey) * SepiaColor, amount);
}
)";

// The sampled fraction is rounded back to a whole byte so that 128 gives exactly no push; 128/255
// is not 0.5. With Param 1, red 255 moves the lookup by 0.05 of the picture's width, and red 191
// by about 0.025. Param 0 copies the picture.
const char* const kShimmer = R"(uniform sampler2D Distortion;
uniform sampler2D Picture;
uniform float Param;
void main() {
    // Red pushes sideways, green up and down: 128 is no push, 128 +- 127 the most either way.
    vec2 push = (floor(texture(Distortion, vTexCoord).rg * 255.0 + 0.5) - 128.0) / 127.0;
    colour = vec4(texture(Picture, vTexCoord + push * (Param * 0.05)).rgb, 1.0);
}
)";

// Dividing by the texel size measures the way to the centre in pixels, so the blur is even on
// pictures that are not square. The last tap lies seven strides out, hence the limit of pixels /
// 7: with power 4, a point 70 pixels away uses a spacing of 2 and ends 14 pixels in, while one 7
// pixels away uses 1 and ends on the centre. The early return also keeps the centre itself from
// dividing by zero.
const char* const kBlur = R"(uniform sampler2D Source;
uniform vec2 CenterTexel = vec2(0.5, 0.5);
uniform float BlurPower;
uniform float TexelU;
uniform float TexelV;
void main() {
    // Eight taps towards the centre, half a pixel apart per unit of power, never past the centre itself.
    vec2 texel = vec2(TexelU, TexelV);
    vec2 towards = (CenterTexel - vTexCoord) / texel;
    float pixels = length(towards);
    vec3 sum = texture(Source, vTexCoord).rgb;
    if (BlurPower <= 0.0 || pixels <= 0.0) {
        colour = vec4(sum, 1.0);
        return;
    }
    float spacing = min(BlurPower * 0.5, pixels / 7.0);
    vec2 stride = towards / pixels * spacing * texel;
    for (int k = 1; k < 8; ++k) sum += texture(Source, vTexCoord + stride * float(k)).rgb;
    colour = vec4(sum / 8.0, 1.0);
}
)";

// Shadow draws the casters' depth from the light into the map; Scene and SceneLight read it
// through Visibility, so the casters must be drawn first. The depth written is the same z / w that
// Visibility compares, and changing one side alone would misplace shadows. Both receivers apply
// fog last, so distant shadows fade into the fog colour. SceneLight works out the light's
// direction at each point from a position, whereas the bloom effect uses one direction for the
// whole scene.
std::string ShadowMapEffect() {
    std::string text = "@effect 1\n@vertex-common\n";
    text += kLitVertexCommon;
    // The world matrix has another name here than in the bloom effect, which is why Pass takes it
    // as an argument.
    text += R"(uniform mat4 WorldMatrix;
@fragment-common
)";
    text += kLitFragmentCommon;
    text += R"(uniform vec3 LightWPos;
uniform vec4 LightColor;
uniform vec4 Ambient;
layout(location = 0) out vec4 colour;
// A second target may be bound while receivers draw (the bright parts of the bloom): receivers are not bright
// and cover what is below them as far as they are opaque.
layout(location = 1) out vec4 bright;
void Emit(vec4 c) {
    c = lvAlphaTest(c);
    colour = c;
    bright = vec4(0.0, 0.0, 0.0, c.a);
}
@sampler BaseTexture filter=linear address=wrap
@sampler ShadowMap filter=point address=clamp
@technique Scene
@pass
@vertex
uniform mat4 WVProjMatrix;
void main() {
    Pass(WorldMatrix);
    gl_Position = lvClip(vec4(aPosition, 1.0) * WVProjMatrix);
}
@fragment
// Flat pictures (colour from the texture, alpha from texture and vertex), down to the ambient light in shadow.
void main() {
    vec4 tex = texture(BaseTexture, vTexCoord);
    vec4 c = vec4(tex.rgb, tex.a * vDiffuse.a);
    c.rgb *= mix(Ambient.rgb, vec3(1.0), Visibility());
    Emit(Fog(c));
}
@technique SceneLight
@pass
@vertex
uniform mat4 WVProjMatrix;
void main() {
    Pass(WorldMatrix);
    gl_Position = lvClip(vec4(aPosition, 1.0) * WVProjMatrix);
}
@fragment
// Meshes lit from the shadow light's position.
void main() {
    vec3 towardsLight = LightWPos - vWorldPos;
    float d = length(towardsLight);
    Emit(Fog(Surface(Lighting(d > 0.0 ? towardsLight / d : vec3(0.0), Visibility(), Ambient.rgb, LightColor.rgb))));
}
@technique Shadow
@pass
@vertex
out float vDepth;
void main() {
    Pass(WorldMatrix);
    gl_Position = lvClip(vLightClip);
    vDepth = vLightClip.z / vLightClip.w;
}
@fragment
in float vDepth;
// The caster's depth from the light; its transparent texels cast nothing.
void main() {
    lvAlphaTest(vec4(0.0, 0.0, 0.0, texture(BaseTexture, vTexCoord).a * vDiffuse.a));
    colour = vec4(vDepth, 0.0, 0.0, 1.0);
    bright = vec4(0.0);
}
)";
    return text;
}

void Build(DataTree& tree) {
    kovolib::ArchiveWriter& archive = tree.Archive("data/shader.dat");
    for (const auto& [name, text] : PassEffectFiles()) archive.Add(name, text);
}

const ContentRegistrar registrar(10, "pass shaders", Build);

}  // namespace

// Each sampler name must match a sampler2D uniform in its fragment text. The tone mapping and blur
// filter taps rely on linear filtering, and clamping keeps taps beyond an edge from fetching the
// opposite side.
std::vector<std::pair<std::string, std::string>> PassEffectFiles() {
    return {
        {"shader/brightness_multi_sampling.fxb", BrightnessEffect()},
        {"shader/tone_mapping.fxb",
         QuadEffect(Quad::Pixels, "@sampler Bright filter=linear address=clamp\n", "tone_mapping", kToneMapping)},
        {"shader/blur_filter.fxb",
         QuadEffect(Quad::Pixels, "@sampler Source filter=linear address=clamp\n", "blur_filter", kBlurFilter)},
        {"shader/MonoTone.fxb",
         QuadEffect(Quad::World, "@sampler Picture filter=linear address=clamp\n", "TShader", kMonoTone)},
        {"shader/ShadowMap.fxb", ShadowMapEffect()},
        // The distortion on stage 0, the picture on stage 1 (point sampled, so mid grey moves nothing).
        {"shader/Shimmer.fxb", QuadEffect(Quad::World,
                                          "@sampler Distortion filter=linear address=clamp\n"
                                          "@sampler Picture filter=point address=clamp\n",
                                          "TShader", kShimmer)},
        {"shader/Blur.fxb",
         QuadEffect(Quad::World, "@sampler Source filter=linear address=clamp\n", "TShader", kBlur)},
    };
}

}  // namespace datatool
