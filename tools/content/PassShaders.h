#pragma once
// The effects of the renderer's full-screen passes, written into "data/shader.dat" as "shader/<name>.fxb".
#include <string>
#include <utility>
#include <vector>

namespace datatool {

// Entry names relative to the shader archive's folder ("shader/Blur.fxb") with their effect text.
std::vector<std::pair<std::string, std::string>> PassEffectFiles();

}  // namespace datatool
