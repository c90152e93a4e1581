/*
 * Compiles a parsed effect description into one device program per pass and feeds the programs
 * through parameter handles. Setters only store values; Apply uploads them when a pass begins or
 * CommitChanges is called, so a value changed inside a pass needs CommitChanges before the next
 * draw. The order of use is SetTechnique, Begin, then BeginPass and EndPass around the draws of
 * each pass, and End. Handles are indices into techniques_ and parameters_, and no method here
 * removes an entry, so they stay valid as the effect is used. The device must outlive the effect,
 * whose destructor may still call it.
 */
#include "engine/render/Effect.h"

#include "engine/assets/ArchiveManager.h"
#include "platform/RenderDevice.h"

namespace kovolib {

std::unique_ptr<Effect> Effect::Create(platform::RenderDevice* device, const uint8_t* data, size_t size,
                                       std::string* error) {
    EffectDesc desc;
    std::string why;
    if (!device || !data || !ParseEffect(data, size, &desc, &why)) {
        if (error) *error = device ? why : "no device";
        return nullptr;
    }
    // Owned from the start, so an early return below frees the half-built effect together with the
    // programs compiled so far.
    std::unique_ptr<Effect> effect(new Effect());
    effect->device_ = device;
    int stage = 0;
    // Stages are given out in file order, 0, 1, 2 and so on, and are shared by all techniques and
    // passes.
    for (const EffectSamplerDesc& s : desc.samplers) {
        if (stage >= platform::kMaxTextureStages) {
            if (error) *error = "more samplers than texture stages";
            return nullptr;
        }
        effect->samplers_.push_back({s, stage++});
    }
    for (const EffectTechniqueDesc& t : desc.techniques) {
        Technique technique;
        technique.name = t.name;
        for (size_t i = 0; i < t.passes.size(); ++i) {
            std::string log;
            auto program = device->CreateProgram(desc.vertexCommon + t.passes[i].vertex,
                                                 desc.fragmentCommon + t.passes[i].fragment, &log);
            if (!program) {
                if (error) *error = "technique " + t.name + " pass " + std::to_string(i) + ": " + log;
                return nullptr;
            }
            technique.passes.push_back(std::move(program));
        }
        effect->techniques_.push_back(std::move(technique));
    }
    return effect;
}

std::unique_ptr<Effect> Effect::CreateFromArchive(platform::RenderDevice* device, const std::string& path,
                                                  std::string* error) {
    int32_t size = 0;
    const uint8_t* data = ArchiveManager::Instance().GetFile(path, &size);
    if (!data || size <= 0) {
        if (error) *error = "not found";
        return nullptr;
    }
    return Create(device, data, static_cast<size_t>(size), error);
}

Effect::~Effect() {
    // Unbinds the program before the members are destroyed, so the device does not keep a pointer
    // to a freed one.
    if (begun_) End();
}

EffectHandle Effect::GetTechniqueByName(const std::string& name) const {
    for (size_t i = 0; i < techniques_.size(); ++i)
        if (techniques_[i].name == name) return static_cast<EffectHandle>(i);
    return kNoHandle;
}

EffectHandle Effect::GetParameterByName(const std::string& name) {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<EffectHandle>(i);
    // An entry is created on the first request for a name, provided that a sampler's texture or a
    // uniform in a pass of any technique bears it; later requests return the same handle. The
    // push_back may move the entries, so a pointer from Param must not be held across this call.
    bool known = false;
    for (const Sampler& s : samplers_) known = known || s.desc.texture == name;
    for (const Technique& t : techniques_)
        for (const auto& p : t.passes) known = known || p->HasUniform(name.c_str());
    if (!known) return kNoHandle;
    Parameter p;
    p.name = name;
    parameters_.push_back(std::move(p));
    return static_cast<EffectHandle>(parameters_.size() - 1);
}

bool Effect::SetTechnique(EffectHandle technique) {
    // A refused handle leaves the current technique as it was, so technique_ takes only valid
    // indices here.
    if (technique < 0 || technique >= static_cast<EffectHandle>(techniques_.size())) return false;
    technique_ = technique;
    return true;
}

Effect::Parameter* Effect::Param(EffectHandle h) {
    if (h < 0 || h >= static_cast<EffectHandle>(parameters_.size())) return nullptr;
    return &parameters_[static_cast<size_t>(h)];
}

bool Effect::SetMatrix(EffectHandle h, const Matrix& m) { return SetMatrixArray(h, &m, 1); }

bool Effect::SetMatrixArray(EffectHandle h, const Matrix* m, int count) {
    Parameter* p = Param(h);
    if (!p || !m || count <= 0) return false;
    p->kind = Parameter::Kind::Matrices;
    p->components = 16;
    p->count = count;
    // Copies straight across the whole array, which relies on Matrix holding nothing but its 16
    // floats.
    p->floats.assign(&m[0].m[0][0], &m[0].m[0][0] + 16 * static_cast<size_t>(count));
    return true;
}

bool Effect::SetFloat(EffectHandle h, float v) { return SetFloatArray(h, &v, 1); }

bool Effect::SetFloatArray(EffectHandle h, const float* v, int count) {
    Parameter* p = Param(h);
    if (!p || !v || count <= 0) return false;
    p->kind = Parameter::Kind::Floats;
    // An array of up to four floats may feed a vector uniform; longer ones feed float arrays.
    p->components = count <= 4 ? count : 1;
    // Three floats are stored as one vector of 3 components, six as 6 elements of 1 component. The
    // values are copied, so the caller's array need not outlive the call.
    p->count = count <= 4 ? 1 : count;
    p->floats.assign(v, v + count);
    return true;
}

bool Effect::SetVector(EffectHandle h, const Vec4& v) {
    const float f[4] = {v.x, v.y, v.z, v.w};
    return SetFloatArray(h, f, 4);
}

bool Effect::SetVector3(EffectHandle h, const Vec3& v) {
    const float f[3] = {v.x, v.y, v.z};
    return SetFloatArray(h, f, 3);
}

bool Effect::SetInt(EffectHandle h, int v) {
    Parameter* p = Param(h);
    if (!p) return false;
    p->kind = Parameter::Kind::Ints;
    p->intValue = v;
    return true;
}

bool Effect::SetTexture(EffectHandle h, platform::Texture* texture) {
    Parameter* p = Param(h);
    if (!p) return false;
    p->kind = Parameter::Kind::Texture;
    // Only the pointer is stored, and it goes to the device again at each BeginPass, so the
    // texture must live until it is replaced here or the effect is no longer applied.
    p->texture = texture;
    return true;
}

bool Effect::Begin(uint32_t* passes) {
    // This check lets BeginPass index techniques_ without one of its own once begun_ is set.
    if (technique_ < 0 || technique_ >= static_cast<EffectHandle>(techniques_.size())) return false;
    if (passes) *passes = static_cast<uint32_t>(techniques_[static_cast<size_t>(technique_)].passes.size());
    begun_ = true;
    return true;
}

bool Effect::BeginPass(uint32_t pass) {
    if (!begun_) return false;
    auto& passes = techniques_[static_cast<size_t>(technique_)].passes;
    if (pass >= passes.size()) return false;
    activeProgram_ = passes[pass].get();
    device_->SetProgram(activeProgram_);
    // Filter and address modes belong to the device's stage, not to the program, so each pass sets
    // them again in case another effect has used the same stage.
    for (const Sampler& s : samplers_) {
        activeProgram_->SetSampler(s.desc.name.c_str(), s.stage);
        device_->SetSamplerState(s.stage, platform::SS::MinFilter, s.desc.filter);
        device_->SetSamplerState(s.stage, platform::SS::MagFilter, s.desc.filter);
        device_->SetSamplerState(s.stage, platform::SS::AddressU, s.desc.address);
        device_->SetSamplerState(s.stage, platform::SS::AddressV, s.desc.address);
    }
    Apply(activeProgram_);
    return true;
}

void Effect::CommitChanges() {
    if (activeProgram_) Apply(activeProgram_);
}

void Effect::Apply(platform::Program* program) {
    // Sends each parameter that has a value, even if this program does not use it: once set, the
    // fog values also go out with the unfogged technique.
    for (const Parameter& p : parameters_) {
        const char* name = p.name.c_str();
        switch (p.kind) {
            case Parameter::Kind::Unset:
                break;
            case Parameter::Kind::Matrices:
                if (p.count == 1)
                    program->SetMatrix(name, p.floats.data());
                else
                    program->SetMatrixArray(name, p.floats.data(), p.count);
                break;
            case Parameter::Kind::Floats:
                // Picks the call from the shape chosen in SetFloatArray: one float goes out as a
                // scalar, two to four as a vector, and more as an array of single floats.
                if (p.count == 1 && p.components == 1)
                    program->SetFloat(name, p.floats[0]);
                else if (p.count == 1)
                    program->SetVector(name, p.floats.data(), p.components);
                else
                    program->SetVectorArray(name, p.floats.data(), 1, p.count);
                break;
            case Parameter::Kind::Ints:
                program->SetInt(name, p.intValue);
                break;
            case Parameter::Kind::Texture:
                // One texture parameter may feed several samplers, so the search goes on after a
                // match.
                for (const Sampler& s : samplers_)
                    if (s.desc.texture == p.name) device_->SetTexture(s.stage, p.texture);
                break;
        }
    }
}

// The device keeps the program bound until End or the next BeginPass; from here on CommitChanges
// does nothing.
void Effect::EndPass() { activeProgram_ = nullptr; }

void Effect::End() {
    activeProgram_ = nullptr;
    begun_ = false;
    // Only the program is unbound; textures and sampler states stay on their stages.
    if (device_) device_->SetProgram(nullptr);
}

}  // namespace kovolib
