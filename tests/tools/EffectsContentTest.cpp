#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "effects/kit/Handles.h"
#include "effects/kit/ParticleInstance.h"
#include "effects/kit/Runtime.h"
#include "effects/kit/VertexRing.h"
#include "engine/assets/ArchiveManager.h"
#include "engine/assets/PngFile.h"
#include "engine/assets/TgaFile.h"
#include "game/data/EffectId.h"
#include "tools/content/Effects.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace {

using namespace effects::kit;

// Every effect the game plays by name beside the common ones of EFFECT_ID.
const char* const kOtherNames[] = {"eff_zako_shot",      "eff_shot_kunai",        "eff_shot_oodama",
                                   "eff_shot_kusabi",    "eff_fairy_pre_shot_00", "eff_vessa_shot",
                                   "eff_vessa_pre_shot", "eff_vessa_laser",       "eff_vessa_spell_00",
                                   "eff_vessa_msp_00",   "eff_vessa_msp_hit_00",  "eff_rvessa_a02_00",
                                   "eff_orlen_a02_00",   "eff_orlen_spell_00",    "eff_orlen_spell_hit_00",
                                   "eff_quilla_a02_00",  "eff_quilla_spell_00",   "eff_quilla_spell_hit_00",
                                   "eff_mirel_shot",     "eff_mirel_laser",       "eff_mirel_spell_00",
                                   "eff_fena_a01_00",    "eff_fena_a03_00",       "eff_fena_spell_00",
                                   "eff_fenna_shot",     "eff_nivva_shot",        "eff_nivva_spell_00",
                                   "eff_shot_pimm_00",   "eff_ossia_shot_00",     "eff_shot_soulbird",
                                   "eff_oke_00",         "eff_fd_attack_00",      "eff_fd_attack_01",
                                   "eff_bg_barrier_00",  "eff_bg_lake_00",        "eff_bg_lake_01",
                                   "eff_bg_magic_00",    "eff_bg_mist_00",        "eff_bg_mist_01",
                                   "eff_bg_vrinel_00",   "eff_charm_00",          "eff_exclam_point_00",
                                   "eff_otakara_00",     "eff_save_point_00",     "eff_rocks_00",
                                   "sky_cloud"};

// Effects whose owners wait for them to end, and the update through which each must still play: the
// casters count their hits (or close their beams) while these run.
const std::map<std::string, int> kMustStillPlay = {{"eff_orlen_spell_hit_00", 31}, {"eff_vessa_spell_00", 416},
                                                   {"eff_vessa_msp_hit_00", 91},   {"eff_quilla_spell_hit_00", 371},
                                                   {"eff_mirel_spell_00", 501},    {"eff_fena_spell_00", 379},
                                                   {"eff_nivva_spell_00", 411},    {"eff_vessa_laser", 181},
                                                   {"eff_mirel_laser", 81},        {"eff_spell_pre_00", 61}};

// Effects that stay until their owner stops them: auras, guards, shots, markers, backgrounds.
const std::set<std::string> kMustNotEndAlone = {
    "eff_good_st_00", "eff_bad_st_00",  "eff_sr_gurd_00", "eff_lr_gurd_00",      "eff_spell_pre_00",
    "eff_zako_shot",  "eff_shot_kunai", "eff_vessa_shot", "eff_fenna_shot",      "eff_charm_00",
    "eff_otakara_00", "eff_bg_mist_00", "eff_bg_lake_00", "eff_exclam_point_00", "eff_bg_barrier_00",
    "sky_cloud"};

class CountingRenderer : public BatchRenderer {
public:
    void DrawBatch(const Batch& batch, const DrawInfo&) override { vertices += batch.vertexCount; }
    uint32_t vertices = 0;
};

// The box that the vertices of the batches drawn with one texture and alpha blending reach, and their count, over
// the draws since the last reset.
class BoxRenderer : public BatchRenderer {
public:
    explicit BoxRenderer(std::string texture) : texture_(std::move(texture)) {}
    void DrawBatch(const Batch& batch, const DrawInfo&) override {
        if (std::string(NameForLog(batch.textureName)) != texture_ || batch.blend != BlendMode::Alpha) return;
        vertices += batch.vertexCount;
        for (uint32_t i = 0; i < batch.vertexCount; ++i) {
            const Vertex& v = batch.vertices[i];
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        }
    }
    void Reset() {
        low = {1e9f, 1e9f, 1e9f};
        high = {-1e9f, -1e9f, -1e9f};
        vertices = 0;
    }
    kovolib::Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    uint32_t vertices = 0;

private:
    std::string texture_;
};

// One frame's drawing of an effect: its vertices written into the ring, then its batches handed to the renderer.
void Draw(ParticleInstance* fx, VertexRing& ring) {
    ring.Rewind();
    ring.Lock();
    fx->VertexPass(DrawInfo());
    ring.Unlock();
    fx->RenderPass(DrawInfo());
}

struct Content {
    Content() {
        const datatool::DataTree& tree = testsupport::GeneratedTree();
        const auto bytes = tree.archives().at("data/game.dat").Build();
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.ReleaseAll();
        EXPECT_TRUE(archives.LoadFromMemory("data/game.dat", 0, bytes.data(), bytes.size()));
        for (const auto& info : datatool::EffectCatalogue()) {
            const std::string path = "data/game/effect/bmsln/" + info.name + ".bmb";
            int32_t size = 0;
            const uint8_t* data = archives.GetFile(path, &size);
            auto file = std::make_unique<EffectFileHandle>();
            if (data && file->Prepare(data, static_cast<size_t>(size), path)) files[info.name] = std::move(file);
        }
        for (const char* name : {"bm_shard", "bm_cube", "bm_chest", "bm_exclam"}) {
            const std::string path = std::string("data/game/effect/model/") + name + ".m3r";
            int32_t size = 0;
            const uint8_t* data = archives.GetFile(path, &size);
            auto model = std::make_unique<ModelHandle>();
            if (data && model->Build(data, static_cast<size_t>(size), path)) models[name] = std::move(model);
        }
        for (const char* name : {"bm_chest", "bm_exclam"}) {
            const std::string path = std::string("data/game/effect/model/") + name + ".png";
            int32_t size = 0;
            const uint8_t* data = archives.GetFile(path, &size);
            kovolib::ImagePtr image(data ? kovolib::DecodePng(data, static_cast<size_t>(size), path.c_str()) : nullptr);
            if (!image || !image->pixels) continue;
            modelTextures.insert(name);
            modelPixels[name].assign(image->pixels, image->pixels + 4 * image->width * image->height);
        }
        for (const std::string& name : datatool::EffectTextureNames()) {
            const std::string path = "data/game/effect/texture/" + name + ".tga";
            int32_t size = 0;
            const uint8_t* data = archives.GetFile(path, &size);
            kovolib::ImagePtr image(data ? kovolib::DecodeTga(data, static_cast<size_t>(size), path.c_str()) : nullptr);
            if (!image || !image->pixels) continue;
            textures.insert(name);
            Picture& picture = pictures[name];
            picture.width = image->width;
            picture.height = image->height;
            for (int i = 0; i < image->width * image->height; ++i) picture.alpha.push_back(image->pixels[4 * i + 3]);
        }
        archives.ReleaseAll();
        for (auto& [name, file] : files) registries.effects.Register(NameFromAscii(name), file.get());
        for (auto& [name, model] : models) registries.models.Register(NameFromAscii(name), model.get());
    }
    std::map<std::string, std::unique_ptr<EffectFileHandle>> files;
    std::map<std::string, std::unique_ptr<ModelHandle>> models;
    std::set<std::string> textures;       // particle textures written and decodable
    std::set<std::string> modelTextures;  // model textures written and decodable
    std::map<std::string, std::vector<uint8_t>> modelPixels;  // their four bytes a pixel
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;  // top row first
    };
    std::map<std::string, Picture> pictures;  // the decoded particle textures' alpha
    Registries registries;
};

// An effect of the content played on its own through the kit's runtime, its batches handed to the renderer.
class PlayedEffect {
public:
    PlayedEffect(Content& content, const std::string& name, BatchRenderer* renderer) {
        auto& runtime = Runtime::Instance();
        runtime.StaticFinalize();
        runtime.StaticInitialize();
        ring_.CreateBuffers(0x40000, 2);
        runtime.SetRegistries(&content.registries);
        runtime.SetVertexRing(&ring_);
        runtime.SetRenderer(renderer);
        const auto file = content.files.find(name);
        if (file != content.files.end()) fx_ = ParticleInstance::Create(*file->second->effect(), runtime.NextSeed());
    }
    ~PlayedEffect() {
        if (fx_) ParticleInstance::Destroy(fx_);
        Runtime::Instance().StaticFinalize();
    }
    bool ok() const { return fx_ != nullptr; }
    // One update and the frame's drawing.
    void Step() {
        fx_->Update(UpdateInfo());
        Draw(fx_, ring_);
    }

private:
    VertexRing ring_;
    ParticleInstance* fx_ = nullptr;
};

TEST(EffectsContent, EveryEffectTheGameNamesIsWrittenWithEverythingItLists) {
    Content content;
    std::vector<std::string> wanted;
    for (palvo::EFFECT_ID id = 0; id < palvo::kEffectIdCount; ++id) wanted.push_back(palvo::GetEffectName(id));
    wanted.insert(wanted.end(), std::begin(kOtherNames), std::end(kOtherNames));
    for (const std::string& name : wanted) EXPECT_TRUE(content.files.count(name)) << name;
    EXPECT_EQ(content.files.size(), wanted.size()) << "nothing is written that the game does not play";

    const auto textures = datatool::EffectTextureNames();
    std::set<std::string> texturesUsed;
    for (const auto& [name, file] : content.files) {
        const EffectData& e = *file->effect();
        EXPECT_FALSE(e.emitters.empty()) << name;
        for (const Name& t : e.textures) texturesUsed.insert(NameForLog(t));
        for (const Name& t : e.modelTextures) EXPECT_TRUE(content.modelTextures.count(NameForLog(t))) << name;
        for (const Name& m : e.models) EXPECT_TRUE(content.models.count(NameForLog(m))) << name;
        for (const Name& c : e.children) EXPECT_TRUE(content.files.count(NameForLog(c))) << name;
    }
    EXPECT_EQ(texturesUsed, std::set<std::string>(textures.begin(), textures.end()));
    EXPECT_EQ(content.textures, texturesUsed);

    // Each effect looks different from every other one.
    for (auto a = content.files.begin(); a != content.files.end(); ++a)
        for (auto b = std::next(a); b != content.files.end(); ++b)
            EXPECT_FALSE(*a->second->effect() == *b->second->effect()) << a->first << " and " << b->first;
}

TEST(EffectsContent, EveryParticleTextureIsFullyTransparentAlongItsBorder) {
    // Particles are drawn as squares: any alpha along the border shows as a faint square halo.
    Content content;
    ASSERT_EQ(content.pictures.size(), datatool::EffectTextureNames().size());
    for (const auto& [name, picture] : content.pictures) {
        SCOPED_TRACE(name);
        const int w = picture.width, h = picture.height;
        int border = 0, inside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int& most = x == 0 || y == 0 || x == w - 1 || y == h - 1 ? border : inside;
                most = std::max<int>(most, picture.alpha[static_cast<size_t>(y * w + x)]);
            }
        EXPECT_EQ(border, 0);
        EXPECT_GT(inside, 128) << "the shape itself shows";
    }
}

TEST(EffectsContent, EffectsShowAtOnceAndLastAsLongAsTheGameNeeds) {
    Content content;
    auto& runtime = Runtime::Instance();
    runtime.StaticFinalize();
    runtime.StaticInitialize();
    VertexRing ring;
    ring.CreateBuffers(0x400000, 2);
    CountingRenderer renderer;
    runtime.SetRegistries(&content.registries);
    runtime.SetVertexRing(&ring);
    runtime.SetRenderer(&renderer);
    const UpdateInfo step;

    for (const auto& info : datatool::EffectCatalogue()) {
        SCOPED_TRACE(info.name);
        ASSERT_TRUE(content.files.count(info.name));
        if (kMustNotEndAlone.count(info.name)) {
            EXPECT_TRUE(info.endless);
        }
        ParticleInstance* fx = ParticleInstance::Create(*content.files[info.name]->effect(), runtime.NextSeed());
        ASSERT_NE(fx, nullptr);

        int frame = 0;
        renderer.vertices = 0;
        while (renderer.vertices == 0 && frame < 8) {
            fx->Update(step), ++frame;
            Draw(fx, ring);
        }
        EXPECT_GT(renderer.vertices, 0u) << "nothing drawn in the first frames";

        const int mustPlay =
            std::max(info.holdFrames, kMustStillPlay.count(info.name) ? kMustStillPlay.at(info.name) : 0);
        while (frame < mustPlay) fx->Update(step), ++frame;
        EXPECT_FALSE(fx->IsFinished()) << "ended before update " << mustPlay;
        if (info.endless) {
            while (frame < 2000) fx->Update(step), ++frame;
            EXPECT_FALSE(fx->IsFinished());
            fx->SetEndFlag(true);
        }
        const int deadline = frame + 300;
        while (!fx->IsFinished() && frame < deadline) fx->Update(step), ++frame;
        EXPECT_TRUE(fx->IsFinished()) << "still playing at update " << frame;
        if (!info.endless) {
            EXPECT_LE(frame, info.holdFrames + 90) << "a finite effect ends soon after its hold";
        }
        ParticleInstance::Destroy(fx);
    }
    runtime.StaticFinalize();
}

// The mark over a spot the player should look at (the frozen lake's edge, the offertory box) stands out on the
// white shore as on grass: a solid model in opaque, deep colours (no pale pixel), drawn in every frame from the
// first, floating from 40 to 96 above the spot.
TEST(EffectsContent, TheMarkOverASpotIsSolidDeepColouredAndNeverBlinks) {
    Content content;
    ASSERT_TRUE(content.modelPixels.count("bm_exclam"));
    const std::vector<uint8_t>& pixels = content.modelPixels["bm_exclam"];
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i + 3], 255) << "pixel " << i / 4;
        ASSERT_LE(std::min({pixels[i], pixels[i + 1], pixels[i + 2]}), 0x60) << "pixel " << i / 4;
    }
    BoxRenderer renderer("bm_exclam");
    PlayedEffect played(content, "eff_exclam_point_00", &renderer);
    ASSERT_TRUE(played.ok());
    for (int frame = 1; frame <= 1000; ++frame) {
        renderer.Reset();
        played.Step();
        ASSERT_NEAR(renderer.low.y, 40.0f, 0.5f) << "update " << frame;
        ASSERT_NEAR(renderer.high.y, 96.0f, 0.5f) << "update " << frame;
    }
}

// The sky's clouds drift over the backdrops' sky, behind everything else: along the whole path, never in front of
// the nearest backdrop (the grove's, at z 2600) nor on the path's side of its scenery, and no puff ever reaches down
// to the ground (y 0), where the ground would cut it off in a hard edge drifting over the field. While the game
// plays them, the clouds are never all gone.
TEST(EffectsContent, TheSkysCloudsDriftBehindThePathClearOfTheGround) {
    Content content;
    BoxRenderer renderer("bm_smoke");
    {
        PlayedEffect played(content, "sky_cloud", &renderer);
        ASSERT_TRUE(played.ok());
        for (int frame = 1; frame <= 1200; ++frame) {
            renderer.vertices = 0;
            played.Step();
            ASSERT_GT(renderer.vertices, 0u) << "update " << frame;
        }
    }
    EXPECT_GT(renderer.low.y, 0.0f);
    EXPECT_GT(renderer.low.z, 2000.0f);
    EXPECT_LT(renderer.high.z, 2600.0f);
    EXPECT_LT(renderer.low.x, -3000.0f);
    EXPECT_GT(renderer.high.x, 3000.0f);
}

}  // namespace
