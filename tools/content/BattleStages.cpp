// The six battle stages: their scenery meshes (and the three front layers) in the place archives, each place
// in colours, shapes, light, fog and bloom of its own; the picture that darkens the background during an enemy's
// spell card; and each stage's background-environment file ("data/field/<place>/battle_env.dat", the name the
// place's map script gives the battle).
//
// The scenery is laid out in the battle's world (party at +x, enemies at -x, the camera at z -650 looking
// towards +z) and written in the mesh files' own space: the stage's scale and move undone and z mirrored, as
// the mesh loader mirrors it back.
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/SxFile.h"
#include "game/data/BgEnvFile.h"
#include "tools/Canvas.h"
#include "tools/DataTree.h"
#include "tools/content/BattleArt.h"

namespace datatool {
namespace {

using kovolib::Vec3;
using kovolib::Vec4;

// Mid grey: the mesh effect shows the texture as lit.
const Vec4 kNeutral{0.5f, 0.5f, 0.5f, 1.0f};

struct Colours {
    uint32_t ground, groundLine, backdrop, backdropLine, prop, propLine;
};

// A mesh's space for a stage drawn at scale s after a move of x along the world's x axis.
struct MeshSpace {
    float scale;
    float x;
    Vec3 operator()(float wx, float wy, float wz) const { return {(wx - x) / scale, wy / scale, -wz / scale}; }
};

// ---- pictures ----

std::vector<uint8_t> Tiles(uint32_t fill, uint32_t line) {
    Canvas canvas(128, 128, fill);
    for (int k = 0; k < 128; k += 32) {
        canvas.FillRect(k, 0, 2, 128, line);
        canvas.FillRect(0, k + 16, 128, 2, line);
    }
    return Bmp32(canvas);
}

// A sky or wall: the fill brightening towards the top (the bright part catches the bloom), a band of the line
// colour along the bottom.
std::vector<uint8_t> Backdrop(uint32_t fill, uint32_t line, const std::string& label) {
    Canvas canvas(128, 128, fill);
    for (int y = 0; y < 64; ++y) {
        const uint32_t lift = static_cast<uint32_t>((64 - y) * 2);
        const auto up = [lift](uint32_t c, int shift) {
            const uint32_t v = ((c >> shift) & 0xFF) + lift;
            return (v > 255 ? 255u : v) << shift;
        };
        canvas.FillRect(0, y, 128, 1, 0xFF000000u | up(fill, 16) | up(fill, 8) | up(fill, 0));
    }
    canvas.FillRect(0, 100, 128, 28, line);
    canvas.TextCentered(64, 80, label, line, 1);
    return Bmp32(canvas);
}

std::vector<uint8_t> Prop(uint32_t fill, uint32_t line) {
    Canvas canvas(64, 64, fill);
    canvas.FrameRect(0, 0, 64, 64, 3, line);
    canvas.Line(0, 32, 64, 32, 2, line);
    canvas.Line(32, 0, 32, 64, 2, line);
    return Bmp32(canvas);
}

// The picture behind an enemy's spell card: deep violet rings round the centre.
std::vector<uint8_t> EnemyCardBackground() {
    Canvas canvas(256, 256, 0xFF140820u);
    for (int ring = 0; ring < 6; ++ring)
        canvas.FillCircle(128, 128, 120.0f - 20.0f * static_cast<float>(ring), ring % 2 ? 0xFF2A1048u : 0xFF1A0A30u);
    canvas.TextCentered(128, 122, "SPELL CARD", 0xFF7050A0u, 1);
    return Bmp32(canvas);
}

// ---- meshes ----

struct Prop3 {
    float x, z, halfWidth, height;
};

// The ground from near the camera to the backdrop; the backdrop across the view; the props standing on the
// ground. Each part with its picture.
std::vector<kovolib::SxPartData> Scenery(const MeshSpace& m, const std::string& name, bool ground, bool backdrop,
                                         const std::vector<Prop3>& props) {
    std::vector<kovolib::SxPartData> parts;
    if (ground) {
        kovolib::SxPartData part = TexturedMeshPart(name + "_ground.bmp");
        // Tiles of 500 so the picture repeats along the floor.
        for (float z = -700.0f; z < 4000.0f; z += 500.0f)
            for (float x = -4000.0f; x < 4000.0f; x += 500.0f)
                AddMeshQuad(part, m(x, 0, z + 500), m(x + 500, 0, z + 500), m(x + 500, 0, z), m(x, 0, z), kNeutral);
        parts.push_back(std::move(part));
    }
    if (backdrop) {
        kovolib::SxPartData part = TexturedMeshPart(name + "_backdrop.bmp");
        AddMeshQuad(part, m(-5000, 3500, 4000), m(5000, 3500, 4000), m(5000, -10, 4000), m(-5000, -10, 4000),
                    kNeutral);
        parts.push_back(std::move(part));
    }
    if (!props.empty()) {
        kovolib::SxPartData part = TexturedMeshPart(name + "_prop.bmp");
        for (const Prop3& p : props) {
            const Vec3 a = m(p.x - p.halfWidth, 0, p.z - p.halfWidth);
            const Vec3 b = m(p.x + p.halfWidth, p.height, p.z + p.halfWidth);
            AddMeshBox(part, {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)},
                       {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}, kNeutral);
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

// Props in rows behind the fighters, out of their way.
std::vector<Prop3> BackRow(float z, float spacing, float halfWidth, float height, float jitter) {
    std::vector<Prop3> props;
    int k = 0;
    for (float x = -2600.0f; x <= 2600.0f; x += spacing, ++k)
        props.push_back({x, z + (k % 3) * jitter, halfWidth, height * (1.0f - 0.15f * static_cast<float>(k % 2))});
    return props;
}

// Props between the camera and the fighters (front layers): tall ones at the edges of the view, low ones along
// its bottom.
std::vector<Prop3> FrontRow(float halfWidth, float height) {
    return {{-215.0f, -150.0f, halfWidth, height}, {215.0f, -150.0f, halfWidth, height},
            {-150.0f, -260.0f, 40.0f, 25.0f},      {10.0f, -270.0f, 30.0f, 18.0f},
            {160.0f, -255.0f, 45.0f, 28.0f}};
}

// ---- the stages ----

struct StageContent {
    const char* place;     // folder and archive name
    const char* mesh;      // the scenery's file; "" when the stage has a sky and a ground file instead
    const char* front;     // "" without a front layer
    MeshSpace space;
    Colours colours;
    std::vector<Prop3> props;
    std::vector<Prop3> frontProps;
    palvo::BgEnvRecord env;
};

palvo::BgEnvRecord Env(Vec3 ambient, Vec3 light, Vec3 fog, float fogNear, float fogFar, float add, float border,
                       int32_t blur, Vec3 direction) {
    palvo::BgEnvRecord e = palvo::DefaultBgEnv();
    e.ambient = ambient;
    e.lightColor = light;
    e.fogColor = fog;
    e.fogNear = fogNear;
    e.fogFar = fogFar;
    e.bloomAddColor = add;
    e.bloomBorder = border;
    e.bloomBlurCount = blur;
    e.lightDirection = direction;
    return e;
}

std::vector<StageContent> Stages() {
    std::vector<StageContent> stages;
    // The town: grey cobbles, brick houses, a warm evening haze.
    stages.push_back({"ostwen", "w03_ostwen_battle.sx", "w03_ostwen_battle_front.sx", {10.0f, -650.0f},
                      {0xFF8C8478u, 0xFF5C544Au, 0xFFD08850u, 0xFF6A4030u, 0xFFB06048u, 0xFF502820u},
                      BackRow(1400.0f, 700.0f, 220.0f, 900.0f, 250.0f), FrontRow(20.0f, 500.0f),
                      Env({0.40f, 0.34f, 0.30f}, {0.95f, 0.78f, 0.60f}, {0.85f, 0.62f, 0.45f}, 600.0f, 4500.0f,
                          0.70f, 0.30f, 3, {400.0f, -1000.0f, 500.0f})});
    // The village: open sky, green fields with fences.
    stages.push_back({"village", "", "", {1.0f, 0.0f},
                      {0xFF5A9A40u, 0xFF3C6A28u, 0xFF70A8E8u, 0xFF4878B0u, 0xFFA07848u, 0xFF604020u},
                      BackRow(900.0f, 450.0f, 30.0f, 120.0f, 60.0f), {},
                      Env({0.42f, 0.45f, 0.42f}, {0.90f, 0.90f, 0.80f}, {0.78f, 0.86f, 0.95f}, 800.0f, 6000.0f,
                          0.55f, 0.35f, 2, {-300.0f, -1000.0f, 300.0f})});
    // The forest: dark trunks, green gloom and a heavy fog.
    stages.push_back({"forest", "w02_forest_battle.sx", "w02_forest_battle_front.sx", {10.0f, -1000.0f},
                      {0xFF2E4A24u, 0xFF1C3016u, 0xFF30583Au, 0xFF10281Au, 0xFF5A3C22u, 0xFF2E1E10u},
                      BackRow(700.0f, 380.0f, 70.0f, 1800.0f, 300.0f), FrontRow(24.0f, 1200.0f),
                      Env({0.22f, 0.30f, 0.24f}, {0.55f, 0.70f, 0.50f}, {0.20f, 0.32f, 0.24f}, 200.0f, 2600.0f,
                          0.45f, 0.40f, 2, {200.0f, -1000.0f, -200.0f})});
    // The bamboo grove: pale green stalks in a bright mist.
    stages.push_back({"bamboo", "w04_bamboo_battle_back_01.sx", "w04_bamboo_battle_front_01.sx", {10.0f, 0.0f},
                      {0xFF9AB060u, 0xFF6A803Cu, 0xFFC8E0B0u, 0xFF80A060u, 0xFF7CB04Cu, 0xFF4C7A28u},
                      BackRow(600.0f, 160.0f, 18.0f, 2200.0f, 180.0f), FrontRow(12.0f, 1500.0f),
                      Env({0.45f, 0.50f, 0.42f}, {0.75f, 0.85f, 0.70f}, {0.85f, 0.92f, 0.80f}, 300.0f, 3200.0f,
                          0.90f, 0.25f, 4, {-200.0f, -1000.0f, 600.0f})});
    // The sun farm: golden fields under an orange sky, no fog, a strong glow.
    stages.push_back({"sunfarm", "", "", {1.0f, 0.0f},
                      {0xFFD8B040u, 0xFFA07A20u, 0xFFF0A050u, 0xFFC06020u, 0xFFF0D020u, 0xFF806000u},
                      BackRow(800.0f, 260.0f, 40.0f, 260.0f, 120.0f), {},
                      Env({0.50f, 0.42f, 0.30f}, {1.00f, 0.86f, 0.60f}, {1.0f, 0.9f, 0.7f}, 0.0f, 8000.0f, 1.20f,
                          0.20f, 5, {500.0f, -900.0f, 200.0f})});
    // The castle: violet stone, pillars, a cold light and no fog.
    stages.push_back({"quendal", "battle_back.sx", "", {1.0f, 0.0f},
                      {0xFF504060u, 0xFF2C2038u, 0xFF302840u, 0xFF181020u, 0xFF686078u, 0xFF383048u},
                      BackRow(1000.0f, 500.0f, 90.0f, 1600.0f, 0.0f), {},
                      Env({0.28f, 0.26f, 0.38f}, {0.70f, 0.70f, 0.95f}, {0.2f, 0.2f, 0.3f}, 0.0f, 9000.0f, 0.60f,
                          0.45f, 1, {0.0f, -1000.0f, 400.0f})});
    return stages;
}

void Build(DataTree& tree) {
    tree.Archive("data/game.dat").Add("game/battle/bg_02b.bmp", EnemyCardBackground());
    for (const StageContent& stage : Stages()) {
        kovolib::ArchiveWriter& archive = tree.Archive(std::string("data/field/") + stage.place + ".dat");
        const std::string folder = std::string(stage.place) + "/";
        const std::string name = std::string("bt_") + stage.place;
        const Colours& c = stage.colours;
        std::string label(stage.place);
        for (char& ch : label) ch = static_cast<char>(ch - 'a' + 'A');
        archive.Add(folder + name + "_ground.bmp", Tiles(c.ground, c.groundLine));
        archive.Add(folder + name + "_backdrop.bmp", Backdrop(c.backdrop, c.backdropLine, label));
        archive.Add(folder + name + "_prop.bmp", Prop(c.prop, c.propLine));
        if (*stage.mesh) {
            archive.Add(folder + stage.mesh, kovolib::WriteSx(Scenery(stage.space, name, true, true, stage.props)));
        } else {
            // A sky file (the backdrop, never fogged) and a ground file with the props.
            archive.Add(folder + "bt01_sky01.sx", kovolib::WriteSx(Scenery(stage.space, name, false, true, {})));
            archive.Add(folder + "bt01_ground01.sx",
                        kovolib::WriteSx(Scenery(stage.space, name, true, false, stage.props)));
        }
        if (*stage.front) {
            archive.Add(folder + stage.front,
                        kovolib::WriteSx(Scenery(stage.space, name, false, false, stage.frontProps)));
        }
        archive.Add(folder + "battle_env.dat", palvo::WriteBgEnvFile(stage.env, true));
    }
}

const ContentRegistrar registrar(45, "battle stages", Build);

}  // namespace
}  // namespace datatool
