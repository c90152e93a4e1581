#pragma once
// What each of the nine places loads: its archive and map script, its music, the mesh lists of its field and
// foreground in index order (an empty name keeps its index with no model), its wall models with their scales,
// its particle effects and its shadow settings. The place classes read it; the data tool writes a mesh at every
// name it lists.
#include <cstdint>
#include <string>
#include <vector>

namespace palvo::action {

struct PlaceMesh {
    std::string file;  // in the place's folder; "" for an index with no model
    float scale = 10.0f;
};

struct PlacePlan {
    const char* folder;   // "ostwen": meshes under "data/field/ostwen/"
    const char* archive;  // "data/field/ostwen.dat"
    int32_t music;
    std::vector<PlaceMesh> distant;
    std::vector<PlaceMesh> background;
    std::vector<PlaceMesh> walls;
    std::vector<PlaceMesh> front;
    std::vector<PlaceMesh> frontWalls;
    std::vector<std::string> preloadEffects;
    std::string startEffect;  // started in group 200 by StartPlace; "" for none
    bool shadowSettings;      // the three values below replace the field's defaults
    float shadowRecentre, shadowScale, shadowDepthOffset;
    float backgroundScale;
};

constexpr const char* kPlaceNames[] = {"ostwen",   "village", "tesmar",  "forest", "mistlake",
                                       "bamboo",   "dravel",  "sunfarm", "quendal"};

// The plan of a place 0..8; null for any other number.
const PlacePlan* GetPlacePlan(int32_t place);
// "data/field/<folder>/<file>".
std::string PlaceMeshPath(const PlacePlan& plan, const std::string& file);

}  // namespace palvo::action
