#pragma once
// Our effect files (they keep the archive names the compiled effects had, e.g. "data/shader/sx_basic.fxb"):
// plain text holding GLSL stages grouped into techniques and passes, and the samplers the stages read.
//
//   @effect 1
//   @vertex-common        code put before the vertex stage of every pass
//   @fragment-common      code put before the fragment stage of every pass
//   @sampler NAME [texture=PARAM] [filter=point|linear] [address=wrap|clamp|mirror|border]
//   @technique NAME
//   @pass
//   @vertex               the pass's vertex stage
//   @fragment             the pass's fragment stage
//
// Lines that start with '@' are directives; every other line belongs to the section opened last. A sampler
// NAME is the GLSL sampler uniform; PARAM is the effect parameter whose texture it reads (NAME by default).
#include <cstdint>
#include <string>
#include <vector>

namespace kovolib {

struct EffectSamplerDesc {
    std::string name;
    std::string texture;     // the parameter that holds its texture
    uint32_t filter = 2;     // 1 point, 2 linear
    uint32_t address = 1;    // 1 wrap, 2 mirror, 3 clamp, 4 border
};

struct EffectPassDesc {
    std::string vertex;
    std::string fragment;
};

struct EffectTechniqueDesc {
    std::string name;
    std::vector<EffectPassDesc> passes;
};

struct EffectDesc {
    std::string vertexCommon;
    std::string fragmentCommon;
    std::vector<EffectSamplerDesc> samplers;
    std::vector<EffectTechniqueDesc> techniques;
};

// Parses an effect file; false with the line and the reason on a malformed one.
bool ParseEffect(const uint8_t* data, size_t size, EffectDesc* out, std::string* error);
// Writes an effect file that ParseEffect reads back as the same description.
std::string WriteEffect(const EffectDesc& desc);

}  // namespace kovolib
