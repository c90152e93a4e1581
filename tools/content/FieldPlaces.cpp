// The areas of the nine places, three each: area 1 the way in, area 2 the middle with a path further in, area 3
// the far end. Walking off the right of area 2 leads into the next place, off the left of area 1 back into the
// one before (the nine form a ring), so every place and area can be reached on foot through the zones.
#include "tools/content/FieldPlaces.h"

#include <cstdio>
#include <vector>

#include "game/data/ActionFieldState.h"
#include "game/data/MapData.h"
#include "platform/Cp932.h"

namespace datatool {
namespace {

using palvo::AreaChangeRecord;
using palvo::CameraLimitRecord;
using palvo::WallRecord;

constexpr int32_t kAreas = 3;
constexpr float kCameraHeight = 230.0f;
// The field's camera shows about 290 units of the path on each side of its eye. Its eye stops 240 inside each
// end wall, so that the heroine standing against one (her feet 15 inside it, her picture 48 wide on each side
// of them) stays whole on the screen.
constexpr float kCameraEndMargin = 240.0f;

struct Decor {
    int32_t kind;  // 2 a mesh behind the path, 4 a mesh of the foreground
    int32_t model;
    float x, y, z, angle;
    // A rectangle when the decor is also a floor or a block; all 0 for scenery only.
    float left, top, right, bottom;
    bool oneWay;
};

struct PlaceLayout {
    const char* names[kAreas];  // UTF-8; at most four characters, so the caption fits the screen's edge
    int32_t bg[kAreas];
    int32_t distant;  // every area; -1 none
    int32_t sky;      // every area; -1 none
    float halfWidth;
    std::vector<Decor> decor[kAreas];
    bool battleEnv;  // the place has a battle stage with its environment file
};

std::vector<PlaceLayout> Layouts() {
    std::vector<PlaceLayout> l(palvo::kPlaceCount);
    l[0] = {{"街の門", "市場通り", "裏路地"}, {0, 0, 0}, -1, 0, 1000.0f, {}, true};
    l[1] = {{"村の入口", "村の広場", "村はずれ"}, {6, 0, 3}, 0, 0, 1000.0f, {}, true};
    l[1].decor[0] = {{2, 0, -450, 0, 260, 0, 0, 0, 0, 0, false}, {2, 1, 420, 0, 300, 15, 0, 0, 0, 0, false}};
    l[1].decor[1] = {{2, 0, 300, 0, 280, -10, 0, 0, 0, 0, false}};
    l[1].decor[2] = {{2, 1, -300, 0, 260, 0, 0, 0, 0, 0, false}};
    l[2] = {{"商店", "店の奥", "倉庫"}, {0, 0, 0}, -1, -1, 600.0f, {}, false};
    l[3] = {{"森の入口", "森の小径", "森の広間"}, {0, 2, 14}, 0, 0, 1000.0f, {}, true};
    for (auto& area : l[3].decor) {
        area = {{2, 0, 250, 110, 0, 0, -100, 0, 100, -20, true},
                {2, 1, -420, 0, 200, 30, 0, 0, 0, 0, false},
                {4, 0, -240, 0, -260, 0, 0, 0, 0, 0, false}};
    }
    l[4] = {{"湖畔", "桟橋", "霧の奥"}, {0, 1, 0}, -1, 0, 1000.0f, {}, true};
    l[5] = {{"竹林", "竹林の道", "竹林の庵"}, {0, 0, 0}, -1, 0, 1000.0f, {}, true};
    l[5].decor[2] = {{2, 0, 250, 0, 300, 0, 0, 0, 0, 0, false}};
    l[6] = {{"遺跡", "回廊", "遺跡の奥"}, {0, 0, 0}, -1, 0, 1000.0f, {}, true};
    l[7] = {{"花畑", "畑の小道", "丘の上"}, {0, 1, 3}, 0, 1, 1000.0f, {}, true};
    for (auto& area : l[7].decor) {
        area = {{2, 0, -500, 0, 120, 0, 0, 0, 0, 0, false},
                {2, 1, -340, 0, 180, 0, 0, 0, 0, 0, false},
                {2, 2, 380, 0, 220, 0, 0, 0, 0, 0, false},
                {2, 3, 560, 0, 320, 0, 0, 0, 0, 0, false}};
    }
    l[8] = {{"城門", "大広間", "城の一室"}, {9, 0, 4}, -1, -1, 1000.0f, {}, true};
    l[8].decor[0] = {{2, 2, 0, 0, 120, 0, 0, 0, 0, 0, false}};
    l[8].decor[1] = {{2, 0, -300, 0, 0, 0, -60, 80, 60, 0, false}, {4, 0, 350, 0, -240, 0, 0, 0, 0, 0, false}};
    l[8].decor[2] = {{2, 1, -380, 0, 120, 0, 0, 0, 0, 0, false}};
    return l;
}

const PlaceLayout& LayoutOf(int32_t place) {
    static const std::vector<PlaceLayout> layouts = Layouts();
    return layouts[static_cast<size_t>(place)];
}

const char* kFolders[] = {"ostwen", "village", "tesmar",  "forest", "mistlake",
                          "bamboo", "dravel",  "sunfarm", "quendal"};

WallRecord Wall(int32_t id, int32_t area, bool oneWay, int32_t kind, float x, float y, float z, float angle, float left,
                float top, float right, float bottom, int32_t model) {
    WallRecord w;
    w.id = id;
    w.area = area;
    w.oneWay = oneWay;
    w.kind = kind;
    w.position.Set(x, y, z);
    w.angle = angle;
    w.left = left, w.top = top, w.right = right, w.bottom = bottom;
    w.modelIndex = model;
    w.textureIndex = 0;
    return w;
}

AreaChangeRecord Zone(int32_t id, int32_t area, bool automatic, int32_t target, const std::string& prompt, float x,
                      float entryX, float halfWidth) {
    AreaChangeRecord z;
    z.id = id;
    z.area = area;
    z.automatic = automatic;
    z.target = target;
    z.prompt = prompt;
    z.zonePosition.Set(x, 0.0f, 0.0f);
    z.entryPosition.Set(entryX, 0.0f, 0.0f);
    z.cameraHeight = kCameraHeight;
    z.left = -halfWidth, z.top = 200.0f, z.right = halfWidth, z.bottom = 0.0f;
    return z;
}

struct Records {
    std::vector<WallRecord> walls;
    std::vector<AreaChangeRecord> zones;
    std::vector<CameraLimitRecord> limits;
};

Records Build(int32_t place) {
    const PlaceLayout& p = LayoutOf(place);
    const float w = p.halfWidth;
    const int32_t next = (place + 1) % palvo::kPlaceCount;
    const int32_t previous = (place + palvo::kPlaceCount - 1) % palvo::kPlaceCount;
    Records r;
    for (int32_t a = 1; a <= kAreas; ++a) {
        // The ground, and the two ends of the area.
        r.walls.push_back(Wall(a * 100 + 1, a, false, 0, 0, 0, 0, 0, -w, 0, w, -200, 0));
        r.walls.push_back(Wall(a * 100 + 2, a, false, 0, -w, 0, 0, 0, -100, 1000, 0, -200, 0));
        r.walls.push_back(Wall(a * 100 + 3, a, false, 0, w, 0, 0, 0, 0, 1000, 100, -200, 0));
        int32_t id = a * 100 + 10;
        for (const Decor& d : p.decor[a - 1])
            r.walls.push_back(
                Wall(id++, a, d.oneWay, d.kind, d.x, d.y, d.z, d.angle, d.left, d.top, d.right, d.bottom, d.model));
        CameraLimitRecord limit;
        limit.area = a;
        limit.lower.Set(-w + kCameraEndMargin, 0.0f, 0.0f);
        limit.upper.Set(w - kCameraEndMargin, 0.0f, 0.0f);
        r.limits.push_back(limit);
    }
    const std::string further = platform::Cp932("奥へ");
    const std::string back = platform::Cp932("手前へ");
    const float edge = w - 60.0f;
    const float arrive = w - 200.0f;
    // Area 1: on to area 2 at the right, back into the place before at the left.
    r.zones.push_back(Zone(1, 1, true, 2, "", edge, -arrive, 40));
    r.zones.push_back(
        Zone(2, 1, true, (previous + 1) * 1000 + 2, "", -edge, LayoutOf(previous).halfWidth - 200.0f, 40));
    // Area 2: back to area 1, further in to area 3, on into the next place.
    r.zones.push_back(Zone(3, 2, true, 1, "", -edge, arrive, 40));
    r.zones.push_back(Zone(4, 2, false, 3, further, 0, 0, 60));
    r.zones.push_back(Zone(5, 2, true, (next + 1) * 1000 + 1, "", edge, -(LayoutOf(next).halfWidth - 200.0f), 40));
    // Area 3: back out to area 2.
    r.zones.push_back(Zone(6, 3, false, 2, back, 0, 0, 60));
    return r;
}

// A Lua string literal: every byte outside plain ASCII written as a decimal escape, so that no second byte of a
// cp932 character reads as a backslash.
std::string LuaString(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x80 || c == '"' || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\%u", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

}  // namespace

std::string FieldEnvPath(int32_t place) { return std::string("data/field/") + kFolders[place] + "/field_env.dat"; }

float FieldStartX(int32_t place) { return -(LayoutOf(place).halfWidth - 200.0f); }

std::string FieldLayoutScript(int32_t place) {
    const PlaceLayout& p = LayoutOf(place);
    const Records r = Build(place);
    std::string s = "-- The areas of the place.\n";
    s += "SetActionBGEnvFile(" + LuaString(FieldEnvPath(place)) + ")\n";
    if (p.battleEnv)
        s +=
            "SetBattleBGEnvFile(" + LuaString(std::string("data/field/") + kFolders[place] + "/battle_env.dat") + ")\n";
    s += "SetPlayerPos(false, " + Number(FieldStartX(place)) + ", 0, true)\n";
    for (int32_t a = 1; a <= kAreas; ++a) {
        const std::string area = std::to_string(a);
        s += "SetAreaName(" + area + ", " + LuaString(platform::Utf8ToCp932(p.names[a - 1])) + ")\n";
        s += "SetAreaBGType(" + area + ", " + std::to_string(p.bg[a - 1]) + ")\n";
        s += "SetAreaDistantBGType(" + area + ", " + std::to_string(p.distant) + ")\n";
        s += "SetAreaSkyBGType(" + area + ", " + std::to_string(p.sky) + ")\n";
    }
    for (const CameraLimitRecord& c : r.limits)
        s += "SetCameraLimit(" + std::to_string(c.area) + ", " + Number(c.lower.x) + ", 0, " + Number(c.upper.x) +
             ", 0)\n";
    for (const WallRecord& w : r.walls) {
        s += "SetWallArrange(" + std::to_string(w.id) + ", " + std::to_string(w.area) + ", " +
             (w.oneWay ? "true" : "false") + ", " + std::to_string(w.kind) + ", " + Number(w.position.x) + ", " +
             Number(w.position.y) + ", " + Number(w.position.z) + ", " + Number(w.depth) + ", " + Number(w.angle) +
             ", " + Number(w.left) + ", " + Number(w.top) + ", " + Number(w.right) + ", " + Number(w.bottom) + ", " +
             std::to_string(w.modelIndex) + ", " + std::to_string(w.textureIndex) + ")\n";
    }
    for (const AreaChangeRecord& z : r.zones) {
        s += "SetAreaChangeArrange(" + std::to_string(z.id) + ", " + std::to_string(z.area) + ", " +
             (z.automatic ? "true" : "false") + ", " + std::to_string(z.target) + ", " + LuaString(z.prompt) + ", " +
             Number(z.zonePosition.x) + ", " + Number(z.zonePosition.y) + ", " + Number(z.entryPosition.x) + ", " +
             Number(z.entryPosition.y) + ", " + Number(z.cameraHeight) + ", " + Number(z.left) + ", " + Number(z.top) +
             ", " + Number(z.right) + ", " + Number(z.bottom) + ")\n";
    }
    return s;
}

void FillFieldLayout(int32_t place) {
    const PlaceLayout& p = LayoutOf(place);
    const Records r = Build(place);
    palvo::MapData& map = palvo::MapData::Instance();
    for (int32_t a = 1; a <= kAreas; ++a) {
        map.SetAreaName(a, platform::Utf8ToCp932(p.names[a - 1]));
        map.SetAreaBGType(a, p.bg[a - 1]);
        map.SetAreaDistantBGType(a, p.distant);
        map.SetAreaSkyBGType(a, p.sky);
    }
    for (const CameraLimitRecord& c : r.limits) map.AddCameraLimit(c);
    for (const WallRecord& w : r.walls) {
        if (w.kind >= palvo::kWallKindFrontFirst)
            map.AddWall2(w);
        else
            map.AddWall(w);
    }
    for (const AreaChangeRecord& z : r.zones) map.AddAreaChange(z);
    palvo::ActionFieldState::Instance().SetActionBGEnvFile(FieldEnvPath(place));
}

}  // namespace datatool
