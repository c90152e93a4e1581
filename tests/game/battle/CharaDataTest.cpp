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

}  // namespace
}  // namespace palvo
