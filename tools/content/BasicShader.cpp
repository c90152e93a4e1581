// The effect the renderer draws every textured 3D mesh with, in the shader archive.
#include "engine/assets/EffectFile.h"
#include "engine/render/BasicEffect.h"
#include "tools/DataTree.h"

namespace datatool {
namespace {

void Build(DataTree& tree) {
    tree.Archive("data/shader.dat").Add("shader/sx_basic.fxb", kovolib::WriteEffect(kovolib::BasicEffectDesc()));
}

const ContentRegistrar registrar(12, "basic mesh effect", Build);

}  // namespace
}  // namespace datatool
