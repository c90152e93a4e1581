#pragma once
// The headless battle sandbox of the character tests: the real object manager, collision list, effect player and
// units, a board of the test's own standing in for the controller (four party and four enemy slots, its state,
// the targeted member), effects whose runtime instances live as long as the test says per effect name, motion
// files written in code with the format's writer and read by the characters' own load hooks, a way to script the
// generator's first draws, and a frame that runs the object pass, the draw pass (which projects the 2D hit
// centres the collisions use and runs the fades) and the collision pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ReportError.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/ObjectManager.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleUnit.h"
#include "game/data/CharaId.h"
#include "game/data/MotionData.h"
#include "game/data/StatusRecord.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace charatest {

using palvo::battle::BattleUnit;

using battletest::Event;

// The fake runtime's instances, each living as many updates as the test gave its effect's name (for ever by
// default); ended ones run out at once.
class LifetimeFactory final : public effects::kit::InstanceFactory {
public:
    effects::kit::Instance* Create(const effects::kit::EffectFileHandle& file) override;
    void Destroy(effects::kit::Instance* instance) override;
    // Instances of the effect made from now on live that many updates (negative: for ever).
    void SetLife(const std::string& name, int life) { lives_[name] = life; }
    // Live instances of the effect (made and not destroyed).
    int Live(const std::string& name) const;
    int Made(const std::string& name) const;
    bool refuse = false;

private:
    struct Record {
        std::unique_ptr<wrappertest::FakeInstance> instance;
        std::string name;
    };
    std::string NameOf(const effects::kit::EffectFileHandle& file) const;
    std::map<std::string, int> lives_;
    std::vector<Record> made_;
};

// A frame of a motion built in code.
struct FrameSpec {
    int32_t duration = 10;
    int32_t kind = 0;
    std::vector<palvo::FrameEvent> events = {};
    bool strikes = false;  // carries an attack rectangle in front of the body
};
// Motion id -> frames; a motion not named gets one standing frame of 10.
using MotionPlan = std::map<int32_t, std::vector<FrameSpec>>;
// The motion-file text of the plan (every frame a width x height sprite with a body in its middle), through the
// format's own writer.
std::string MotionText(const MotionPlan& plan, int32_t width = 64, int32_t height = 96);
// The test motions of the characters (see the .cpp for their frames and events).
MotionPlan OrlenMotions();
MotionPlan KelvaMotions();
MotionPlan BrollaMotions();
MotionPlan VessaMotions();
MotionPlan QuillaMotions();
// The weapons of the mounted table: weapon kWeaponWithCard + n holds spell card n (n = 0..2).
constexpr int32_t kWeaponWithCard = 100;

MotionPlan PimbaMotions();
// Nivva and Ossia: SHOT01..03 a wind-up, a looping kind-5 frame of 6 with a fire event at tick 2, a closing frame.
MotionPlan CountedShotMotions();
MotionPlan MirelMotions();
MotionPlan FennaMotions();
// The test motions of the named enemies Lappi, Ondra, Tubba, Briss, Nocta and Zira (NamedEnemyMotions.cpp).
std::vector<std::pair<palvo::CHARA_ID, MotionPlan>> NamedEnemyMotions();
// Every character's test motions, mounted by the sandbox.
std::vector<std::pair<palvo::CHARA_ID, MotionPlan>> AllTestMotions();
MotionPlan HarraMotions();
MotionPlan KaldaMotions();
// Where the sandbox mounts each character's motion file.
std::string MotionPath(palvo::CHARA_ID id);

// A seed with which the first draws of RandomInt(n) give the values, in order (the generator is then seeded
// with it): the scripted generator of the tests. Fails the test when no seed below a million does.
uint32_t SeedForDraws(const std::vector<std::pair<uint32_t, uint32_t>>& draws);

// A party record: HP, attacks per turn 3, attack type and order, POWER, lives 2.
palvo::StatusRecord MemberRecord(palvo::CHARA_ID id, int32_t attackType, int32_t attackOrder = 0, float power = 0.0f);
// An enemy record: HP, attacks per turn 1, attack 20, defence 10, lives, spell bonus 1000.
palvo::StatusRecord FoeRecord(palvo::CHARA_ID id, int32_t hp = 500, int32_t lives = 0);

class CharaTest : public battletest::BattleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every object gone (the collision list emptied with them) and a new camera.
    void ClearObjects();
    // Object pass, draw passes, collision pass.
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A unit of the class (its pool of one reserved first, as the spawners do) with the record, at the home of
    // its slot, on the board.
    template <class T>
    T* MakeMember(const palvo::StatusRecord& record, int32_t slot = 0) {
        return MakeInSlot<T>(record, true, slot);
    }
    template <class T>
    T* MakeFoe(const palvo::StatusRecord& record, int32_t slot = 0) {
        return MakeInSlot<T>(record, false, slot);
    }
    // A scripted unit in a slot (a target for the characters' attacks, or a filled party slot).
    battletest::TestUnit* MakeStandIn(bool party, int32_t slot, int32_t hp = 100);
    // How many objects of the class are handed out and not killed.
    template <class T>
    static int Alive() {
        return static_cast<int>(AliveList<T>().size());
    }
    // Every live object of the class.
    template <class T>
    static std::vector<T*> AliveList() {
        const auto& pool = kovolib::ObjectFactory<T>::Instance();
        std::vector<T*> list;
        for (uint32_t i = 0; i < pool.capacity(); ++i)
            if (pool.IsHandedOut(i) && (pool.ObjectAt(i)->GetFlags() & kovolib::kFlagDead) == 0)
                list.push_back(pool.ObjectAt(i));
        return list;
    }
    // Frames until the predicate holds (at most limit); the count, or -1.
    template <class Pred>
    int FramesUntil(Pred pred, int limit = 2000) {
        for (int n = 0; n < limit; ++n) {
            if (pred()) return n;
            Frame();
        }
        return pred() ? limit : -1;
    }

    battletest::TestBoard board;
    LifetimeFactory lives;
    palvo::battle::BattleCamera* camera = nullptr;
    kovolib::ErrorCapture errors;  // the frame images cannot load without a device

private:
    template <class T>
    T* MakeInSlot(const palvo::StatusRecord& record, bool party, int32_t slot) {
        kovolib::ObjectManager::Instance().Reserve<T>(1);
        T* unit = Make<T>();
        if (!unit) return nullptr;
        Place(unit, record, party, slot);
        return unit;
    }
    void Place(BattleUnit* unit, const palvo::StatusRecord& record, bool party, int32_t slot);
};

}  // namespace charatest
