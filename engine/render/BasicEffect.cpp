/*
 * Builds the description of the mesh effect as GLSL source: vertex and fragment parts shared by
 * both techniques, one sampler, and a short main for each pass. Effect::Create appends each main
 * to its common part, so Shade, Surface and Emit are defined before they are called.
 */
#include "engine/render/BasicEffect.h"

namespace kovolib {

EffectDesc BasicEffectDesc() {
    EffectDesc desc;
    // Positions use w = 1 to take the matrix's translation and normals use w = 0 to leave it out.
    // The length test avoids dividing by zero. Mid grey gives 128 / 255 x 2, about 1.004, one
    // reason Surface caps the channels.
    desc.vertexCommon = R"(layout(location = LV_POSITION) in vec3 aPosition;
layout(location = LV_NORMAL) in vec3 aNormal;
layout(location = LV_DIFFUSE) in vec4 aDiffuse;
layout(location = LV_TEXCOORD0) in vec2 aUv;
uniform mat4 WorldMatrix;
uniform mat4 WVProjMatrix;
uniform vec4 Light;
uniform vec4 Ambient;
uniform vec4 LightColor;
out vec4 vColour;
out vec2 vUv;
out vec3 vWorld;
void Shade() {
    vWorld = (vec4(aPosition, 1.0) * WorldMatrix).xyz;
    vec3 n = (vec4(aNormal, 0.0) * WorldMatrix).xyz;
    float len = length(n);
    vec3 light = vec3(1.0);
    if (len > 0.0) light = Ambient.rgb + LightColor.rgb * max(dot(n / len, -Light.xyz), 0.0);
    vColour = vec4(aDiffuse.rgb * 2.0 * light, aDiffuse.a);
    vUv = aUv;
    gl_Position = lvClip(vec4(aPosition, 1.0) * WVProjMatrix);
}
)";
    desc.fragmentCommon = R"(in vec4 vColour;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D MeshTexture;
layout(location = 0) out vec4 colour;
// While bloom is on a second target takes the bright parts; plain meshes add nothing to it.
layout(location = 1) out vec4 bright;
void Emit(vec4 c) {
    colour = lvAlphaTest(c);
    bright = vec4(0.0, 0.0, 0.0, colour.a);
}
vec4 Surface() {
    vec4 c = texture(MeshTexture, vUv) * vColour;
    return vec4(min(c.rgb, vec3(1.0)), c.a);
}
)";
    EffectSamplerDesc sampler;
    sampler.name = "MeshTexture";
    // Effect matches this against the parameter name to find the stage, while name is the GLSL
    // uniform.
    sampler.texture = "MeshTexture";
    sampler.filter = 2;
    sampler.address = 1;
    desc.samplers.push_back(sampler);

    const char* vertex = "void main() { Shade(); }\n";
    EffectTechniqueDesc plain;
    plain.name = "defshader";
    plain.passes.push_back({vertex, "void main() { Emit(Surface()); }\n"});
    desc.techniques.push_back(plain);

    EffectTechniqueDesc fog;
    fog.name = "fogshader";
    // With near 100 and far 300, a distance of 200 gives f = 0.5. The lower limit on range avoids
    // a division by zero when both are equal.
    fog.passes.push_back({vertex, R"(uniform vec4 CameraPos;
uniform vec4 FogColor;
uniform vec2 FogNearFar;
void main() {
    vec4 c = Surface();
    float range = max(FogNearFar.y - FogNearFar.x, 0.0001);
    float f = clamp((distance(vWorld, CameraPos.xyz) - FogNearFar.x) / range, 0.0, 1.0);
    Emit(vec4(mix(c.rgb, FogColor.rgb, f), c.a));
}
)"});
    desc.techniques.push_back(fog);
    return desc;
}

}  // namespace kovolib
