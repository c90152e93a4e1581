#pragma once
// An effect: the techniques and passes of one effect file, compiled into device programs, with parameters set
// by name and kept by the effect, so they survive technique changes and apply to every pass they are used in.
// Used the way compiled effects always were: find handles by name once, set parameters, SetTechnique, then
// Begin / BeginPass / (CommitChanges) / EndPass / End around the draw calls.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/EffectFile.h"
#include "engine/base/Math.h"

namespace platform {
class Program;
class RenderDevice;
class Texture;
}  // namespace platform

namespace kovolib {

// A technique or parameter handle; kNoHandle when the name is unknown.
using EffectHandle = int32_t;
constexpr EffectHandle kNoHandle = -1;

class Effect {
public:
    // Compiles every pass of the effect file. Null with the reason (the compiler's log) on failure.
    static std::unique_ptr<Effect> Create(platform::RenderDevice* device, const uint8_t* data, size_t size,
                                          std::string* error);
    // The same from an archive entry (full path); "not found" when no loaded archive holds it.
    static std::unique_ptr<Effect> CreateFromArchive(platform::RenderDevice* device, const std::string& path,
                                                     std::string* error);
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    EffectHandle GetTechniqueByName(const std::string& name) const;
    // A parameter is any uniform a pass uses, or a texture a sampler reads.
    EffectHandle GetParameterByName(const std::string& name);
    bool SetTechnique(EffectHandle technique);
    EffectHandle GetTechnique() const { return technique_; }

    // Setters answer false for an unknown handle and change nothing then.
    bool SetMatrix(EffectHandle h, const Matrix& m);
    bool SetMatrixArray(EffectHandle h, const Matrix* m, int count);
    bool SetFloat(EffectHandle h, float v);
    bool SetFloatArray(EffectHandle h, const float* v, int count);
    bool SetVector(EffectHandle h, const Vec4& v);
    bool SetVector3(EffectHandle h, const Vec3& v);
    bool SetInt(EffectHandle h, int v);
    bool SetBool(EffectHandle h, bool v) { return SetInt(h, v ? 1 : 0); }
    bool SetTexture(EffectHandle h, platform::Texture* texture);

    // Starts the current technique; passes receives its pass count.
    bool Begin(uint32_t* passes);
    // Makes pass i's program current with every parameter and texture applied.
    bool BeginPass(uint32_t pass);
    // Applies parameters changed since BeginPass.
    void CommitChanges();
    void EndPass();
    // Leaves the built-in pipeline current again.
    void End();

    // Kept for callers that follow the device-lost protocol; the programs survive a reset.
    void OnLostDevice() {}
    void OnResetDevice() {}

    size_t TechniqueCount() const { return techniques_.size(); }

private:
    struct Parameter {
        std::string name;
        enum class Kind { Unset, Floats, Ints, Matrices, Texture } kind = Kind::Unset;
        int components = 0;  // floats per vector (1..4) or 16 for matrices
        int count = 0;
        std::vector<float> floats;
        int intValue = 0;
        platform::Texture* texture = nullptr;
    };
    struct Technique {
        std::string name;
        std::vector<std::unique_ptr<platform::Program>> passes;
    };
    struct Sampler {
        EffectSamplerDesc desc;
        int stage = 0;
    };

    Effect() = default;
    Parameter* Param(EffectHandle h);
    void Apply(platform::Program* program);

    platform::RenderDevice* device_ = nullptr;
    std::vector<Technique> techniques_;
    std::vector<Sampler> samplers_;
    std::vector<Parameter> parameters_;
    EffectHandle technique_ = 0;
    platform::Program* activeProgram_ = nullptr;
    bool begun_ = false;
};

}  // namespace kovolib
