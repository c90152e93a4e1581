#include "tests/game/replay/ReplayPolicy.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/scene/ObjectConstants.h"
#include "engine/scene/ObjectManager.h"
#include "game/Buttons.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleObject.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/interface/MenuObject.h"
#include "game/object/GameObjectKeys.h"

namespace replaytest {
namespace {

using palvo::battle::BattleObject;
using palvo::battle::BattleUnit;
using State = BattleObject::State;

// The member in the slot, when the slot fights (not an empty or fallen slot's placeholder).
const BattleUnit* Member(const BattleObject& battle, int32_t slot) {
    const BattleUnit* unit = battle.GetPartyUnit(slot);
    return unit && !unit->IsEmptySlot() ? unit : nullptr;
}

class Fight : public ReplayPolicy {
public:
    HeldInput Next(int32_t frame) override {
        HeldInput held{frame, {}, 0, 0};
        const BattleObject* battle = palvo::battle::CurrentBattle();
        if (!battle) return held;
        const State state = battle->state();
        // A button is pressed when it was not held the frame before: every other frame.
        const bool press = frame % 2 == 0;
        if (state == State::Dodge) {
            Dodge(*battle, &held);
        } else if (state == State::BattleMenu || state == State::PartyTurn) {
            Turn(*battle, state, press, &held);
        } else if (state == State::AttackWindow) {
            if (press) AllMembers(*battle, &held);
        } else if (state == State::SpellSelect) {
            if (press)
                if (const int32_t slot = Caster(*battle); slot >= 0) held.buttons.push_back(palvo::kButtonCharacter + slot);
        } else if (state == State::Victory) {
            if (press) held.buttons.push_back(palvo::kButtonDecide);
        }
        if (state != State::BattleMenu) menuFrames_ = 0;
        if (state != State::Dodge) {
            shots_.clear();
            anchored_ = false;
            ForgetDodge();
        }
        return held;
    }

protected:
    struct Shot {
        kovolib::Vec2 at, step;
        float reach;
    };
    // What the stick is chosen from: the shots as they are this frame, unless a policy sees them otherwise.
    virtual void See(std::vector<Shot>*) {}
    // Whether the stick is chosen anew this frame; otherwise what was held the frame before is held again.
    virtual bool Chooses() { return true; }
    // 1: the stick alone; 2: the stick with and without the slow button (half speed).
    virtual int SpeedModes() const { return 1; }
    virtual void ForgetDodge() {}
    virtual void Turn(const BattleObject& battle, State state, bool press, HeldInput* held) {
        if (state == State::PartyTurn && press) AllMembers(battle, held);
    }
    // The slot whose card to cast: the first ready member; -1 for none.
    virtual int32_t Caster(const BattleObject& battle) {
        for (int32_t slot = 0; slot < palvo::battle::kPartySlots; ++slot)
            if (const BattleUnit* m = Member(battle, slot); m && m->IsSpellReady()) return slot;
        return -1;
    }
    static void AllMembers(const BattleObject& battle, HeldInput* held) {
        for (int32_t slot = 0; slot < palvo::battle::kPartySlots; ++slot)
            if (Member(battle, slot)) held->buttons.push_back(palvo::kButtonCharacter + slot);
    }
    // Steers the dodging member away from the enemy shots, on the screen by hit centres: each of the nine stick
    // settings is scored by the nearest approach, over the next frames, of any shot (going on as it moved in the
    // last frame) to the member going that way; the safest wins, and among equally safe ones the one that keeps
    // nearest where the dodge began. Which way on the screen each stick axis moves the member is learnt from how
    // the last setting moved it.
    void Dodge(const BattleObject& battle, HeldInput* held) {
        const BattleUnit* member = battle.GetPartyUnit(battle.GetTargetedMember());
        if (!member) return;
        const kovolib::Vec2 at = member->GetHitCentre();
        if (!anchored_) {
            anchor_ = at;
            anchored_ = true;
        } else {
            const float mx = at.x - last_.x, my = at.y - last_.y;
            if (const float moved = std::hypot(mx, my); moved > 1.0f && !slow_) speed_ = moved;
            if (lastX_ != 0 && std::fabs(mx) > 0.5f) signX_ = (mx > 0.0f) == (lastX_ > 0) ? 1 : -1;
            if (lastY_ != 0 && std::fabs(my) > 0.5f) signY_ = (my > 0.0f) == (lastY_ > 0) ? 1 : -1;
        }
        last_ = at;
        std::vector<Shot> shots;
        std::unordered_map<const kovolib::Object*, kovolib::Vec2> seen;
        const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
        for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext) {
            const kovolib::Object* o = e->object;
            if (!o || !(o->GetKind() & palvo::kKindEnemyBullet) || (o->GetFlags() & kovolib::kFlagDead)) continue;
            const kovolib::Vec2 c = o->GetHitCentre();
            seen[o] = c;
            const auto before = shots_.find(o);
            const kovolib::Vec2 step =
                before == shots_.end() ? kovolib::Vec2() : kovolib::Vec2(c.x - before->second.x, c.y - before->second.y);
            if (std::hypot(c.x - at.x, c.y - at.y) < kLookRadius) shots.push_back({c, step, o->GetHitRadius()});
        }
        shots_ = std::move(seen);
        See(&shots);
        if (!Chooses()) {
            held->stickX = lastX_;
            held->stickY = lastY_;
            if (slow_) held->buttons.push_back(palvo::kButtonSlow);
            return;
        }
        float bestScore = -std::numeric_limits<float>::max();
        bool slow = false;
        for (int mode = 0; mode < SpeedModes(); ++mode) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const float full = dx && dy ? speed_ / std::sqrt(2.0f) : speed_;
                    const float norm = mode == 1 ? full * 0.5f : full;
                    float nearest = kLookRadius;
                    for (int t = 1; t <= kLookAhead; ++t) {
                        const float mx = at.x + dx * norm * t, my = at.y + dy * norm * t;
                        for (const Shot& s : shots)
                            nearest = std::min(nearest, std::hypot(s.at.x + s.step.x * t - mx,
                                                                   s.at.y + s.step.y * t - my) - s.reach);
                    }
                    const float ex = at.x + dx * norm * kLookAhead - anchor_.x;
                    const float ey = at.y + dy * norm * kLookAhead - anchor_.y;
                    const float score = std::min(nearest, kSafeDistance) - 0.05f * std::hypot(ex, ey);
                    if (score > bestScore) {
                        bestScore = score;
                        held->stickX = dx * signX_;
                        held->stickY = dy * signY_;
                        slow = mode == 1;
                    }
                }
        }
        slow_ = slow;
        if (slow_) held->buttons.push_back(palvo::kButtonSlow);
        lastX_ = held->stickX;
        lastY_ = held->stickY;
    }

    static constexpr float kLookRadius = 200.0f;
    static constexpr float kSafeDistance = 40.0f;
    static constexpr int kLookAhead = 10;
    int32_t menuFrames_ = 0;
    std::unordered_map<const kovolib::Object*, kovolib::Vec2> shots_;  // last frame's hit centres
    kovolib::Vec2 anchor_, last_;
    bool anchored_ = false;
    float speed_ = 6.0f;
    int signX_ = 1, signY_ = 1;  // screen direction of +1 on each stick axis
    int lastX_ = 0, lastY_ = 0;  // the stick held last frame
    bool slow_ = false;          // and the slow button with it
};

// Fight with a person's sight and hands in the dodge: the shots as they were kSightDelay frames ago, each carried
// on along its course for those frames (a player sees a shot's motion and leads it, but not the shots fired
// since), the stick chosen anew only every kChoiceFrames frames, and the slow button among the choices.
class LateSight final : public Fight {
protected:
    void See(std::vector<Shot>* shots) override {
        history_.push_back(*shots);
        if (history_.size() > kSightDelay + 1) history_.pop_front();
        *shots = history_.front();
        const float late = static_cast<float>(history_.size() - 1);
        for (Shot& s : *shots) {
            s.at.x += s.step.x * late;
            s.at.y += s.step.y * late;
        }
    }
    bool Chooses() override { return ++sinceChoice_ % kChoiceFrames == 0; }
    int SpeedModes() const override { return 2; }
    void ForgetDodge() override {
        history_.clear();
        sinceChoice_ = 0;
    }

private:
    static constexpr size_t kSightDelay = 12;  // 200 ms
    static constexpr int32_t kChoiceFrames = 5;
    std::deque<std::vector<Shot>> history_;
    int32_t sinceChoice_ = 0;
};

class Escape final : public Fight {
protected:
    // The menu opens on the start button; its second entry is the escape.
    void Turn(const BattleObject&, State state, bool press, HeldInput* held) override {
        if (state == State::PartyTurn) {
            if (press) held->buttons.push_back(palvo::kButtonStart);
            return;
        }
        ++menuFrames_;
        if (menuFrames_ == 4) held->buttons.push_back(palvo::kButtonDown);
        if (menuFrames_ == 8) held->buttons.push_back(palvo::kButtonDecide);
    }
};

// The battle menu's first entry in the first party turn: the first item of the list, used by the member in the
// first slot on itself; then the menu closed and the battle fought as Fight fights it, each spell card offered
// going to a ready member that has not cast one yet (a member that has, when none else is ready).
class Party final : public Fight {
protected:
    void Turn(const BattleObject& battle, State state, bool press, HeldInput* held) override {
        if (used_ && state == State::PartyTurn) {
            Fight::Turn(battle, state, press, held);
            return;
        }
        if (!press) return;
        if (state == State::PartyTurn) {
            held->buttons.push_back(palvo::kButtonStart);
            return;
        }
        const palvo::battle::MenuObject* menu = battle.menu();
        if (!menu) return;
        if (menu->IsShowingUsedItem()) {
            used_ = true;
            return;
        }
        // The main menu opens on the item entry; once the item is used, cancel closes it.
        held->buttons.push_back(used_ && menu->IsInMainMenu() ? palvo::kButtonCancel : palvo::kButtonDecide);
    }
    int32_t Caster(const BattleObject& battle) override {
        int32_t ready = -1;
        for (int32_t slot = 0; slot < palvo::battle::kPartySlots; ++slot) {
            const BattleUnit* m = Member(battle, slot);
            if (!m || !m->IsSpellReady()) continue;
            if (!cast_[slot]) {
                cast_[slot] = true;
                return slot;
            }
            if (ready < 0) ready = slot;
        }
        return ready;
    }

private:
    bool used_ = false;
    bool cast_[palvo::battle::kPartySlots] = {};
};

}  // namespace

std::unique_ptr<ReplayPolicy> MakePolicy(const std::string& name) {
    if (name == "fight") return std::make_unique<Fight>();
    if (name == "escape") return std::make_unique<Escape>();
    if (name == "party") return std::make_unique<Party>();
    if (name == "late") return std::make_unique<LateSight>();
    return nullptr;
}

}  // namespace replaytest
