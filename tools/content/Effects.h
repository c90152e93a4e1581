#pragma once
// The particle effects the data tool writes: every effect file the game plays by name, the models they
// use, and the particle textures they name.
#include <string>
#include <vector>

namespace datatool {

struct EffectInfo {
    std::string name;
    // Finite effects still play after this many updates and end on their own a little later; effects
    // that play until their owner stops them (auras, shots, shields, backgrounds) never end by
    // themselves.
    int holdFrames;
    bool endless;
};

// Every effect file written, in writing order.
std::vector<EffectInfo> EffectCatalogue();

// The particle textures the effect files name, written as "data/game/effect/texture/<name>.tga": soft round
// glow, thin streak, thin annulus, four-pointed star, soft uneven puff; each white with its shape in alpha,
// tinted by the particles' colours.
std::vector<std::string> EffectTextureNames();

}  // namespace datatool
