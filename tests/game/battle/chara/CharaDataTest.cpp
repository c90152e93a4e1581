// The generated data of Orlen, Kelva and Brolla: their own motions carry the frame kinds and events their steps
// wait for, and the pictures and effects they load are in the tree, long enough for what waits on them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/assets/ArchiveManager.h"
#include "game/data/CharaFileTable.h"
#include "game/data/MotionFile.h"
#include "game/data/PartyData.h"
#include "tests/game/data/DataTestSupport.h"
#include "tools/content/CharacterTable.h"
#include "tools/content/Effects.h"

namespace palvo {
namespace {

std::string FileText(const std::string& path) {
    int32_t size = 0;
    const uint8_t* bytes = kovolib::ArchiveManager::Instance().GetFile(path, &size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

class CharaData : public datatest::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        datatest::MountTree(datatest::GeneratedTree());
        PartyData::Instance().Initialize();
    }
    MotionSection Section(CHARA_ID id, const char* label) {
        return ParseMotionSection(FileText(CharaFileTable::Instance().Get(id).battleMotionFile), label);
    }
    // Fire events (type 3) of the motion with the sub, on frames of the kind band [kindLow, kindHigh].
    int FireEvents(CHARA_ID id, const char* label, int32_t sub, int32_t kindLow, int32_t kindHigh) {
        int n = 0;
        for (const MotionFrameSource& f : Section(id, label).frames) {
            if (f.kind < kindLow || f.kind > kindHigh) continue;
            for (const FrameEvent& e : f.events) n += e.GetType() == 3 && e.words[1] == sub && e.words[5] < f.duration;
        }
        return n;
    }
    static bool HasKind(const MotionSection& s, int32_t kind) {
        for (const MotionFrameSource& f : s.frames)
            if (f.kind == kind) return true;
        return false;
    }
};

TEST_F(CharaData, OwnMotionsCarryWhatTheStepsWaitFor) {
    // Orlen: the rising strike hops on a kind-5 frame; the dash steps on fire events of its middle frames; the
    // jump rises on middle frames and the fall closes on a kind-6 frame; each shot step fires once.
    EXPECT_TRUE(HasKind(Section(chara::ORLEN, "[ATTACK02]"), 5));
    EXPECT_GE(FireEvents(chara::ORLEN, "[ATTACK03]", 0, 3, 5), 3);
    EXPECT_TRUE(HasKind(Section(chara::ORLEN, "[SP_00]"), 3));
    EXPECT_TRUE(HasKind(Section(chara::ORLEN, "[SP_01]"), 6));
    for (const char* shot : {"[SHOT01]", "[SHOT02]", "[SHOT03]"})
        EXPECT_EQ(FireEvents(chara::ORLEN, shot, 0, 3, 5), 1) << shot;
    // Kelva: one looping frame with the rings' event (sub 0) and the fan's and stream's (sub 1).
    EXPECT_EQ(FireEvents(chara::KELVA, "[SHOT01]", 0, 5, 5), 1);
    EXPECT_EQ(FireEvents(chara::KELVA, "[SHOT01]", 1, 5, 5), 1);
    // Brolla: the laser's effect and beam events, the volleys' looping frame, a muzzle on both card motions.
    EXPECT_EQ(FireEvents(chara::BROLLA, "[SHOT01]", 0, 5, 5), 2);
    EXPECT_EQ(FireEvents(chara::BROLLA, "[SHOT02]", 0, 5, 5), 1);
    for (const char* card : {"[SP_04]", "[SP_05]"}) {
        const MotionSection s = Section(chara::BROLLA, card);
        ASSERT_FALSE(s.frames.empty()) << card;
        EXPECT_FALSE(s.frames[0].events.empty()) << card;
    }
}

TEST_F(CharaData, PicturesAndEffectsAreThereAndLastLongEnough) {
    std::vector<std::string> files = {"data/character/orlen/charm_a.bmp", "data/character/orlen/charm_02.bmp",
                                      "data/game/effect/spell_bullet.bmp"};
    for (int i = 0; i < 12; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/orlen/option_unit_%03d.bmp", i);
        files.push_back(path);
    }
    for (const char* effect : {"eff_orlen_a02_00", "eff_orlen_spell_00", "eff_orlen_spell_hit_00", "eff_vessa_laser",
                               "eff_zako_shot"})
        files.push_back(std::string("data/game/effect/bmsln/") + effect + ".bmb");
    for (const std::string& f : files) EXPECT_NE(FileText(f), "") << f;
    for (const datatool::EffectInfo& e : datatool::EffectCatalogue()) {
        // All six spell hits land from frame 20 to 30 of the hit effect; the laser burns 160 frames.
        if (e.name == "eff_orlen_spell_hit_00") {
            EXPECT_GT(e.holdFrames, 31);
        } else if (e.name == "eff_vessa_laser") {
            EXPECT_GT(e.holdFrames, 160);
        }
    }
}

// Drusa: the fans fire once on a middle frame, the bits send a green (sub 0) and a red (sub 1) fairy, and the
// rings' motion runs past state timer 60. Skarvel: one fire event starts its bursts. Their pictures are there.
TEST_F(CharaData, DrusaAndSkarvelMotionsAndPictures) {
    EXPECT_EQ(FireEvents(chara::DRUSA, "[SHOT02]", 0, 3, 5), 1);
    EXPECT_EQ(FireEvents(chara::DRUSA, "[SHOT03]", 0, 3, 5), 1);
    EXPECT_EQ(FireEvents(chara::DRUSA, "[SHOT03]", 1, 3, 5), 1);
    int32_t ringFrames = 0;
    for (const MotionFrameSource& f : Section(chara::DRUSA, "[SHOT01]").frames) ringFrames += f.duration;
    EXPECT_GT(ringFrames, 61);
    EXPECT_EQ(FireEvents(chara::SKARVEL, "[SHOT01]", 0, 3, 5), 1);
    for (const char* f : {"data/character/drusa/littlefairy_green_000.bmp", "data/character/drusa/littlefairy_red_000.bmp",
                          "data/character/skarvel/option_blue.bmp", "data/character/skarvel/option_green.bmp",
                          "data/character/skarvel/option_purple.bmp", "data/character/skarvel/option_red.bmp"})
        EXPECT_NE(FileText(f), "") << f;
}

TEST_F(CharaData, PimbaNivvaAndOssiaHaveTheirMotionsPicturesAndEffects) {
    // Pimba's dash sets off on leaving a kind-2 frame and runs on a looping kind-5 frame; her jumps fire once from
    // the top. Nivva's and Ossia's steps loop one kind-5 frame with a fire event.
    const MotionSection dash = Section(chara::PIMBA, "[SHOT01]");
    EXPECT_TRUE(HasKind(dash, 2));
    EXPECT_TRUE(HasKind(dash, 5));
    for (const char* shot : {"[SHOT02]", "[SHOT03]"}) EXPECT_EQ(FireEvents(chara::PIMBA, shot, 0, 3, 5), 1) << shot;
    EXPECT_TRUE(HasKind(Section(chara::PIMBA, "[SP_01]"), 6));
    for (CHARA_ID id : {chara::NIVVA, chara::OSSIA})
        for (const char* shot : {"[SHOT01]", "[SHOT02]", "[SHOT03]"}) {
            EXPECT_EQ(FireEvents(id, shot, 0, 5, 5), 1) << id << shot;
            EXPECT_TRUE(HasKind(Section(id, shot), 6)) << id << shot;
        }
    std::vector<std::string> files = {"data/character/pimba/tora_000.bmp", "data/character/pimba/tora_001.bmp",
                                      "data/character/pimba/option_unit.bmp", "data/character/nivva/option_unit.bmp"};
    for (int i = 0; i < 4; ++i) files.push_back("data/character/ossia/option_unit_00" + std::to_string(i) + ".bmp");
    for (const char* effect : {"eff_shot_pimm_00", "eff_nivva_shot", "eff_nivva_spell_00", "eff_ossia_shot_00"})
        files.push_back(std::string("data/game/effect/bmsln/") + effect + ".bmb");
    for (const std::string& f : files) EXPECT_NE(FileText(f), "") << f;
    // Nivva's card strikes at frame 410 of its effect.
    for (const datatool::EffectInfo& e : datatool::EffectCatalogue()) {
        if (e.name == "eff_nivva_spell_00") {
            EXPECT_GT(e.holdFrames, 410);
        }
    }
}

TEST_F(CharaData, HarraAndKaldaHaveTheirMotionsPicturesAndSpellBars) {
    // Harra's throws and buff each loop a frame that fires; Kalda's shot motion loops and closes.
    EXPECT_EQ(FireEvents(chara::HARRA, "[SHOT01]", 0, 5, 5), 1);
    EXPECT_EQ(FireEvents(chara::HARRA, "[SHOT02]", 0, 5, 5), 1);
    EXPECT_TRUE(HasKind(Section(chara::KALDA, "[SHOT01]"), 5));
    EXPECT_TRUE(HasKind(Section(chara::KALDA, "[SHOT01]"), 6));
    for (const char* f : {"data/character/harra/kama_000.bmp", "data/character/harra/kama_001.bmp",
                          "data/game/effect/sword1.bmp", "data/game/effect/knife2.bmp"})
        EXPECT_NE(FileText(f), "") << f;
    // A named enemy without cards has no spell bar (its dodge phase would wait for ever); Kalda's two bars give it
    // its two cards.
    PartyData& party = PartyData::Instance();
    ASSERT_TRUE(party.LoadStatFile(chara::HARRA, 10));
    EXPECT_EQ(party.GetStatusRecord(chara::HARRA).maxLives, 0);
    ASSERT_TRUE(party.LoadStatFile(chara::KALDA, 10));
    EXPECT_EQ(party.GetStatusRecord(chara::KALDA).maxLives, 2);
}

}  // namespace
TEST_F(CharaData, MirelAndFennaHaveWhatTheirStepsAndDollsNeed) {
    // Mirel shoots from her shot motions' fire events; Fenna's blow and wave wait for effect events (sub 0 on
    // the blow; on the wave the sub is the tick), her kick falls in SP_00, which closes on a kind-6 frame.
    for (const char* shot : {"[SHOT01]", "[SHOT02]", "[SHOT03]"})
        EXPECT_EQ(FireEvents(chara::MIREL, shot, 0, 3, 5), 1) << shot;
    int blow = 0, wave = 0;
    for (const MotionFrameSource& f : Section(chara::FENNA, "[ATTACK01]").frames)
        for (const FrameEvent& e : f.events) blow += e.GetType() == 1 && e.words[1] == 0 && e.words[5] < f.duration;
    for (const MotionFrameSource& f : Section(chara::FENNA, "[ATTACK03]").frames)
        for (const FrameEvent& e : f.events) wave += e.GetType() == 1 && e.words[1] == e.words[5] && e.words[5] < f.duration;
    EXPECT_EQ(blow, 1);
    EXPECT_EQ(wave, 1);
    EXPECT_TRUE(HasKind(Section(chara::FENNA, "[SP_00]"), 6));
    EXPECT_EQ(PartyData::Instance().LoadStatFile(chara::MIREL, 1), true);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::MIREL).attackType, kShooter);
    EXPECT_EQ(PartyData::Instance().LoadStatFile(chara::FENNA, 1), true);
    EXPECT_EQ(PartyData::Instance().GetStatusRecord(chara::FENNA).attackType, kAttacker);

    std::vector<std::string> files = {"data/character/mirel/option_unit.bmp", "data/character/mirel/hessel_idle.bmp"};
    for (const char* doll : {"pinnet", "hessel"}) {
        char path[96];
        std::snprintf(path, sizeof(path), "data/character/mirel/%s_dash.bmp", doll);
        files.push_back(path);
        for (int i = 0; i < 6; ++i) {
            std::snprintf(path, sizeof(path), "data/character/mirel/%s_attack_%03d.bmp", doll, i);
            files.push_back(path);
            if (i < 3) {
                std::snprintf(path, sizeof(path), "data/character/mirel/%s_walk_%03d.bmp", doll, i);
                files.push_back(path);
            }
            if (i < 2) {
                std::snprintf(path, sizeof(path), "data/character/mirel/%s_shot01_%03d.bmp", doll, i);
                files.push_back(path);
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "data/character/fenna/option_unit_%03d.bmp", i);
        files.push_back(path);
    }
    for (const char* effect : {"eff_mirel_shot", "eff_mirel_laser", "eff_mirel_spell_00", "eff_fenna_shot",
                               "eff_fena_a01_00", "eff_fena_a03_00", "eff_fena_spell_00"})
        files.push_back(std::string("data/game/effect/bmsln/") + effect + ".bmb");
    for (const std::string& f : files) EXPECT_NE(FileText(f), "") << f;
    for (const datatool::EffectInfo& e : datatool::EffectCatalogue()) {
        // Mirel's card strikes until frame 500, Fenna's until 378; a laser doll's beam burns 60 frames after 20.
        if (e.name == "eff_mirel_spell_00") {
            EXPECT_GT(e.holdFrames, 501);
        } else if (e.name == "eff_fena_spell_00") {
            EXPECT_GT(e.holdFrames, 379);
        } else if (e.name == "eff_mirel_laser") {
            EXPECT_GT(e.holdFrames, 80);
        }
    }
}

// A boss's spell caption reads row (spell bars - bars left) of its card names: row 0 on its first card, so every
// card it can reach has a name there.
TEST(CharaPlans, EveryBossCardItCanReachHasItsName) {
    for (const datatool::CharaPlan& plan : datatool::CharaPlans()) {
        if (plan.role != datatool::CharaRole::Boss) continue;
        ASSERT_GE(plan.spellCards.size(), static_cast<size_t>(plan.spellBars)) << plan.label;
        for (int32_t k = 0; k < plan.spellBars; ++k) EXPECT_STRNE(plan.spellCards[k], "") << plan.label << " card " << k;
    }
}

}  // namespace palvo
