#pragma once
// One playing effect as the runtime makes it, and the factory that makes and destroys instances. The
// game reaches instances only through these operations; tests may install a factory of their own.
#include "effects/kit/KitTypes.h"
#include "engine/base/Math.h"

namespace effects::kit {

class EffectFileHandle;

class Instance {
public:
    virtual ~Instance() = default;
    // The whole instance is placed by this matrix from now on.
    virtual void SetRootMatrix(const kovolib::Matrix& m) = 0;
    // Tint of the whole instance; multiplies every particle's colour.
    virtual void SetRootColor(const Color& c) = 0;
    // Set: nothing more is emitted; the instance runs out and then reports itself finished.
    virtual void SetEndFlag(bool end) = 0;
    virtual void Update(const UpdateInfo& info) = 0;
    virtual bool IsFinished() const = 0;
    // Writes the instance's vertices through the current vertex ring (which must be locked).
    virtual void VertexPass(const DrawInfo& info) = 0;
    // Hands what the vertex pass wrote to the current renderer.
    virtual void RenderPass(const DrawInfo& info) = 0;
    // The instance drops what it holds of the device, and takes it up again after the reset.
    virtual void OnLostDevice() = 0;
    virtual void OnResetDevice() = 0;
};

class InstanceFactory {
public:
    virtual ~InstanceFactory() = default;
    // A new instance of a prepared file, or null when none can be made.
    virtual Instance* Create(const EffectFileHandle& file) = 0;
    // Destroys the instance with all its particles; null is ignored.
    virtual void Destroy(Instance* instance) = 0;
};

}  // namespace effects::kit
