/*
 * Plays the game along a route of steps by working out, frame by frame, which buttons and stick
 * direction to hold. ReadRoute turns text into steps, a StoryPilot takes a range of them, and its
 * Next looks at the current scene and passes the frame to a battle policy or to the title, world
 * map or field handling. In the field the current step decides where the heroine walks and whom
 * she talks to, and the events and battles that begin there move the route on. The outcome gathers
 * in the StoryPilot: done_ when the run is through, fault_ with a reason when it cannot go on.
 * Next has to be called for the frames in order, because jumps and waits are counted from one call
 * to the next.
 */
#include "tests/game/replay/StoryPilot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <sstream>

#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/Buttons.h"
#include "game/action/ActionObject.h"
#include "game/action/FieldBase.h"
#include "game/action/PlayerUnit.h"
#include "game/atlas/MapObject.h"
#include "game/atlas/MapPlaces.h"
#include "game/data/GameFlags.h"
#include "game/data/NpcList.h"
#include "game/data/PartyData.h"
#include "game/data/PlayerState.h"
#include "game/event/EventState.h"
#include "game/menu/MenuObject.h"
#include "game/menu/SaveDataList.h"
#include "game/object/GameObjectKeys.h"
#include "game/title/TitleObject.h"
#include "game/widget/SelectMessage.h"

namespace replaytest {
namespace {

using palvo::action::ActionObject;
using palvo::action::PlayerUnit;

constexpr int32_t kSaveEntry = 4;           // the camp menu's save entry
constexpr int32_t kStuckFrames = 12;        // frames without headway before the heroine jumps
constexpr int32_t kJumpHold = 16;           // a held jump: the high one
constexpr int32_t kIdleEventFrames = 400;   // exploring in the step's area this long with no event: a dead end
// Walk takes a target as reached within this distance in x, on either side.
constexpr float kNear = 24.0f;
constexpr const char* kRestKeeper = "TOVIK";  // the save point's keeper: talking to him heals the party
constexpr int32_t kRestArea = 1;
// Once this many rests are counted in a place, RestFirst asks for no more there.
constexpr int32_t kRestsPerPlace = 4;
constexpr float kJumpFrom = 70.0f;          // how far ahead of an obstacle a running jump starts

// The first live object of the kind that is a T; null for none.
template <class T>
T* Find(uint32_t kind) {
    // The kind is a bit mask, so one shared bit is enough to pass on to the cast. The head and
    // tail are sentinels of the list: the walk starts behind the one and stops before the other.
    const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext)
        if (e->object && (e->object->GetKind() & kind) && !(e->object->GetFlags() & kovolib::kFlagDead))
            if (T* t = dynamic_cast<T*>(e->object)) return t;
    return nullptr;
}

int32_t Scene() { return kovolib::SceneManager::Instance().GetCurrentScene(); }

}  // namespace

std::vector<RouteStep> ReadRoute(const std::string& text) {
    std::vector<RouteStep> steps;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        RouteStep s;
        // A step needs all five words; a line with fewer, or with a place or area that is not a
        // number, is dropped without a message. Each of the words ends at white space, so the text
        // cannot hold a blank, and whatever follows it is ignored.
        if (words >> s.place >> s.area >> s.how >> s.who >> s.text) steps.push_back(s);
    }
    return steps;
}

// Keeps what has to be remembered between frames, while the route, the step index and the results
// stay in the StoryPilot it refers to.
class StoryPilot::Impl {
public:
    explicit Impl(StoryPilot& p) : p_(p) {}

    HeldInput Next(int32_t frame) {
        HeldInput held{frame, {}, 0, 0};
        // Buttons sent through Press are down on even frames and up on odd ones, so that each even
        // frame brings a new press instead of one long hold. This must be set before a handler
        // runs.
        press_ = frame % 2 == 0;
        const int32_t scene = Scene();
        // A policy lives for one battle. Dropping it in the other scenes makes the next battle
        // create its own, and that creation is also what counts battlesSinceRest_ up once per
        // battle rather than once per frame.
        if (scene != palvo::kSceneBattle) fight_.reset();
        if (scene == palvo::kSceneBattle) {
            battleSeen_ = true;
            if (!fight_) {
                fight_ = MakePolicy("fight");
                ++battlesSinceRest_;
            }
            // The step's event led into its battle.
            if (p_.step_ <= p_.last_ && Step().how == "battle" && eventSeenInStep_) {
                // Advance clears bossFought_, so the flag is set after it, for a "won" step that
                // may follow. Advance also clears eventSeenInStep_, which keeps the later frames
                // of the same battle from advancing again.
                Advance();
                bossFought_ = true;
            }
            held = fight_->Next(frame);
        } else if (scene == palvo::kSceneTitle) {
            Title(&held);
        } else if (scene == palvo::kSceneMap) {
            // Once the map or the field has been seen, Title takes a return to the title without
            // the ending as a defeat.
            played_ = true;
            WorldMap(&held);
        } else if (scene == palvo::kSceneField) {
            played_ = true;
            Field(&held);
        } else if (scene == palvo::kSceneEnding) {
            endingSeen_ = true;
        }
        lastScene_ = scene;
        return held;
    }

    std::string Where() const {
        const palvo::PlayerState& player = palvo::PlayerState::Instance();
        const PlayerUnit* h = Find<PlayerUnit>(palvo::kKindPlayerUnit);
        char line[256];
        // The joined step text is a temporary that lives until the call returns. Past the last
        // step there is no entry to read, so "after" is printed instead. Output longer than the
        // buffer is cut off.
        std::snprintf(line, sizeof line, "step %d (%s) scene %d place %d area %d x %.0f y %.0f", p_.step_,
                      p_.step_ <= p_.last_ ? (Step().how + " " + Step().who + " " + Step().text).c_str() : "after",
                      Scene(), player.GetMapNo(), player.GetArea(), h ? h->GetPosition().x : 0.0,
                      h ? h->GetPosition().y : 0.0);
        std::string where = line;
        // The map's details are added only while its scene root exists; without an open menu the
        // entry shows as -1.
        if (const auto* map = Find<palvo::atlas::MapObject>(palvo::kKindSceneRoot)) {
            const palvo::menu::MenuObject* menu = map->GetCampMenu();
            std::snprintf(line, sizeof line, "; map select %d wait menu %d menu %d top %d entry %d list %d saved %d",
                          map->InSelect(), map->InWaitMenu(), menu != nullptr, menu && menu->InTopMenu(),
                          menu ? menu->entryIndex() : -1, Find<palvo::menu::SaveDataList>(palvo::kKindWidget) != nullptr,
                          saved_);
            where += line;
        }
        return where;
    }

private:
    // The index is not checked here, so callers ask StepsLeft first.
    const RouteStep& Step() const { return p_.route_[static_cast<size_t>(p_.step_)]; }
    bool StepsLeft() const { return p_.step_ <= p_.last_; }
    // Forgets what was noted for the finished step, so that its event does not count towards the
    // next one.
    void Advance() {
        ++p_.step_;
        bossFought_ = false;
        eventSeenInStep_ = false;
        battleSeen_ = false;
        idle_ = 0;
    }
    void Press(HeldInput* held, int32_t button) {
        if (press_) held->buttons.push_back(button);
    }

    void Title(HeldInput* held) {
        // This has to come before the test of played_, which is also true after the ending and
        // would report a defeat.
        if (endingSeen_) {
            // Back at the title after the ending: the story is played through.
            const auto* title = Find<palvo::title::TitleObject>(palvo::kKindSceneRoot);
            if (title && title->IsInMenu() && !StepsLeft()) p_.done_ = true;
            return;
        }
        if (played_) {
            // Back at the title without the ending: the party fell.
            p_.fault_ = "the party fell in battle";
            return;
        }
        const auto* title = Find<palvo::title::TitleObject>(palvo::kKindSceneRoot);
        if (!title) return;
        if (title->IsShowingLogo()) return Press(held, palvo::kButtonDecide);
        if (title->IsWaitingForLoad()) {
            // The save to continue from is in slot 0, so the cursor goes up until it is there, and
            // only then is the slot loaded.
            if (palvo::menu::SaveDataList::GetCursorSlot() > 0) return Press(held, palvo::kButtonUp);
            return Press(held, palvo::kButtonDecide);
        }
        if (!title->IsInMenu()) return;
        const int32_t want = p_.fromSave_ ? palvo::title::TitleObject::kContinue : palvo::title::TitleObject::kNewGame;
        if (title->GetMenuIndex() < want) return Press(held, palvo::kButtonDown);
        if (title->GetMenuIndex() > want) return Press(held, palvo::kButtonUp);
        Press(held, palvo::kButtonDecide);
    }

    void WorldMap(HeldInput* held) {
        const auto* map = Find<palvo::atlas::MapObject>(palvo::kKindSceneRoot);
        if (!map) return;
        if (palvo::menu::MenuObject* menu = map->GetCampMenu()) return CampMenu(*menu, held);
        if (!map->InSelect()) return;
        // With the steps used up, the map is where the save is made: the menu button opens the
        // camp menu, CampMenu saves and closes it, and the run is done when the map is back in its
        // selection with saved_ set.
        if (!StepsLeft()) {
            if (!p_.save_) return;
            if (saved_) {
                p_.done_ = true;
                return;
            }
            return Press(held, palvo::kButtonMenu);
        }
        const int32_t target = Step().place;
        const int32_t at = map->GetSelection();
        if (at == target) return Press(held, palvo::kButtonDecide);
        const int32_t move = FirstMove(at, target);
        if (move < 0) {
            p_.fault_ = "the world map offers no way to place " + std::to_string(target);
            return;
        }
        // The move is an index into this table, so its order must match the values of
        // MapDirection.
        constexpr int32_t kButtons[] = {palvo::kButtonDown, palvo::kButtonUp, palvo::kButtonLeft, palvo::kButtonRight};
        Press(held, kButtons[move]);
    }

    // The direction (index of MapDirection) of the first move of a shortest way from one place to another among
    // the released ones; -1 for none.
    static int32_t FirstMove(int32_t from, int32_t to) {
        uint32_t released = 0;
        for (int32_t i = 0; i < palvo::atlas::kPlaceCount; ++i)
            if (palvo::GameFlags::Instance().IsMapReleased(i)) released |= 1u << i;
        int32_t first[palvo::atlas::kPlaceCount];
        // -2 marks a place not reached yet, and -1 the start, which has no move leading to it.
        for (int32_t& f : first) f = -2;
        first[from] = -1;
        std::deque<int32_t> queue{from};
        while (!queue.empty()) {
            const int32_t p = queue.front();
            queue.pop_front();
            for (int32_t d = 0; d < 4; ++d) {
                // The result is used as an index at once, so it must be a valid place number. A
                // place already reached, p itself included, is skipped below.
                const int32_t q =
                    palvo::atlas::ChooseMapPlace(p, static_cast<palvo::atlas::MapDirection>(d), released);
                if (first[q] != -2) continue;
                // Each place inherits the first move of the way that reached it. If direction 3
                // leads from the start to B and direction 0 from B to C, both B and C get 3, and 3
                // is returned for C. The search goes breadth first, so the first arrival is by a
                // shortest way.
                first[q] = p == from ? d : first[p];
                if (q == to) return first[q];
                queue.push_back(q);
            }
        }
        return -1;
    }

    // Saves into the first row, then closes the list and the menu.
    void CampMenu(palvo::menu::MenuObject& menu, HeldInput* held) {
        auto* list = Find<palvo::menu::SaveDataList>(palvo::kKindWidget);
        if (list) {
            ++listFrames_;
            if (!saved_ && palvo::menu::SaveDataList::GetCursorSlot() > 0) return Press(held, palvo::kButtonUp);
            // The list gets a few frames to open before the save. Decide is pushed directly, not
            // through Press, because saved_ is set in the same frame: on an odd frame Press would
            // send nothing and the save would be skipped. The counter then starts again to time
            // the notice.
            if (!saved_ && listFrames_ > 4) {
                saved_ = true;
                listFrames_ = 0;
                held->buttons.push_back(palvo::kButtonDecide);
                return;
            }
            // The notice of the save shows for 60 frames.
            if (saved_ && listFrames_ > 80) Press(held, palvo::kButtonCancel);
            return;
        }
        listFrames_ = 0;
        if (!menu.InTopMenu()) return;
        // Also backs out of a menu that is open while there is nothing to save; otherwise the
        // cursor moves to the save entry.
        if (saved_ || StepsLeft() || !p_.save_) return Press(held, palvo::kButtonCancel);
        if (menu.entryIndex() < kSaveEntry) return Press(held, palvo::kButtonRight);
        if (menu.entryIndex() > kSaveEntry) return Press(held, palvo::kButtonLeft);
        Press(held, palvo::kButtonDecide);
    }

    void Field(HeldInput* held) {
        ActionObject* field = ActionObject::Current();
        if (!field) return;
        palvo::EventState& events = palvo::EventState::Instance();
        const palvo::PlayerState& player = palvo::PlayerState::Instance();
        const bool running = events.IsRunning();
        // Only the frame in which an event begins counts. This runs before Explore, which clears
        // talking_, so EventStarted still sees whether the heroine was talking just before.
        if (running && !eventRunning_ && StepsLeft()) EventStarted(player.GetMapNo(), player.GetArea());
        eventRunning_ = running;
        // A shop an event opened holds the event until it is left.
        if (field->IsInShop()) return Press(held, palvo::kButtonCancel);
        if (running) {
            // A choice is answered with decide, which takes the entry under the cursor; plain
            // messages are turned with the menu button.
            if (Find<palvo::SelectMessage>(palvo::kKindWidget)) return Press(held, palvo::kButtonDecide);
            return Press(held, palvo::kButtonMenu);
        }
        // The pilot saves from the world map, so a camp menu open in the field is only closed.
        if (palvo::menu::MenuObject* menu = field->GetCampMenu()) {
            if (menu->InTopMenu()) Press(held, palvo::kButtonCancel);
            return;
        }
        if (!field->IsExploring()) return;
        PlayerUnit* h = Find<PlayerUnit>(palvo::kKindPlayerUnit);
        palvo::action::FieldBase* ground = field->GetField();
        if (!h || !ground) return;
        if (!StepsLeft()) return;
        Explore(*h, *ground, player.GetMapNo(), player.GetArea(), held);
    }

    void EventStarted(int32_t place, int32_t area) {
        const RouteStep& s = Step();
        if (s.place != place || s.area != area) {
            // Away from the step's own area, an event counts as a rest only if it began while she
            // was talking to the keeper. Clearing the battle count means that another rest needs a
            // new battle first.
            if (talking_ && talkingTo_ == CharaByLabel(kRestKeeper)) {
                ++rests_[place];
                battlesSinceRest_ = 0;
            }
            return;
        }
        if (s.how == "enter" || (s.how == "won" && bossFought_) || (s.how == "talk" && talking_)) {
            Advance();
            return;
        }
        // A battle step is not finished by its event; Next advances it when the battle scene
        // follows.
        if (s.how == "battle") eventSeenInStep_ = true;
    }

    // Whether the party goes back to the keeper of the place's rest first: a person who knows the way comes to a
    // boss rested, and rests on arriving worn and again after the field's battles have worn the party (a few times
    // a place).
    bool RestFirst(int32_t place) const {
        const RouteStep& s = Step();
        if (s.place != place || !FindNpc(CharaByLabel(kRestKeeper), kRestArea)) return false;
        // The first rest in a place is taken before a battle step even in full health. Later ones
        // need both wear and a battle since the last rest, so the heroine does not keep returning
        // to the keeper.
        if (rests_[place] == 0) return s.how == "battle" || Worn();
        return rests_[place] < kRestsPerPlace && battlesSinceRest_ > 0 && Worn();
    }
    // A member of the party below three quarters of the HP or short of lives.
    static bool Worn() {
        palvo::PartyData& party = palvo::PartyData::Instance();
        for (int32_t slot = 0; slot < palvo::kPartySlotCount; ++slot) {
            const palvo::CHARA_ID id = party.GetPartySlot(slot);
            if (id == palvo::chara::SYSTEM) continue;
            const palvo::StatusRecord& r = party.GetStatusRecord(id);
            // Multiplying out avoids the rounding of an integer division: with 50 maximum HP the
            // limit is 150, so 37 HP (148) is worn and 38 HP (152) is not.
            if (r.hp * 4 < r.maxHp * 3 || r.lives < r.maxLives) return true;
        }
        return false;
    }
    // The character to talk to in the area: the step's or the keeper of the rest; 0 for none.
    palvo::CHARA_ID TalkTarget(int32_t place, int32_t area) const {
        const RouteStep& s = Step();
        // While a rest is due, the step's own talk is held back, and outside the keeper's area
        // there is nobody to talk to, so Explore walks towards that area instead.
        if (RestFirst(place)) return area == kRestArea ? CharaByLabel(kRestKeeper) : 0;
        if (s.how == "talk" && s.place == place && s.area == area) return CharaByLabel(s.who);
        return 0;
    }
    static const palvo::NpcRecord* FindNpc(palvo::CHARA_ID who, int32_t area) {
        for (const palvo::NpcRecord& r : palvo::NpcList::Instance().GetRecords())
            if (r.kind == who && r.area == area && !r.deleted) return &r;
        return nullptr;
    }

    void Explore(PlayerUnit& h, const palvo::action::FieldBase& ground, int32_t place, int32_t area, HeldInput* held) {
        const RouteStep& s = Step();
        talking_ = false;
        float targetX = 0.0f;
        bool decide = false;  // the target wants the decide button (a zone that does not open on touch, a talk)
        const auto zone = [&](int32_t target) -> const palvo::AreaChangeRecord* {
            for (const palvo::AreaChangeRecord& z : ground.zones())
                if (z.target == target) return &z;
            return nullptr;
        };
        const palvo::AreaChangeRecord* way = nullptr;
        if (place != s.place) {
            // On into the next place through the middle area's far end.
            if (area != 2) way = zone(2);
            else way = zone((s.place + 1) * 1000 + 1);
        } else if (const int32_t goal = RestFirst(place) ? kRestArea : s.area; area != goal) {
            // Goes one area at a time: from area 1 to goal 3 it takes the zone to 2 first, then
            // the one to 3.
            way = zone(goal > area ? area + 1 : area - 1);
        }
        if (const palvo::CHARA_ID who = TalkTarget(place, area)) {
            const palvo::NpcRecord* npc = FindNpc(who, area);
            if (!npc) {
                p_.fault_ = "no " + s.who + " to talk to here";
                return;
            }
            // Decide is pressed only when the game itself offers this character as the talk
            // target; until then she keeps walking towards the character's x.
            if (h.GetTalkTargetCharaId() == who) {
                talking_ = true;
                talkingTo_ = who;
                return Press(held, palvo::kButtonDecide);
            }
            targetX = npc->x;
        } else if (way || place != s.place || area != s.area) {
            if (!way) {
                p_.fault_ = "no zone leads on from place " + std::to_string(place) + " area " + std::to_string(area);
                return;
            }
            targetX = way->zonePosition.x;
            decide = !way->automatic;
            // Time spent on the way does not count as waiting for the step's event.
            idle_ = 0;
        } else {
            // The step's event starts on arriving; waiting longer means it never will.
            if (++idle_ > kIdleEventFrames) p_.fault_ = "the step's event did not start";
            return;
        }
        Walk(h, targetX, decide, held);
    }

    void Walk(PlayerUnit& h, float targetX, bool decide, HeldInput* held) {
        const float x = h.GetPosition().x;
        const float dx = targetX - x;
        // A jump under way comes before all else, even a target passed in the air: button and
        // direction stay held for the remaining frames.
        if (jump_ > 0) {
            --jump_;
            held->buttons.push_back(palvo::action::kButtonJump);
            held->stickX = jumpDirection_;
            return;
        }
        if (std::fabs(dx) <= kNear) {
            stuck_ = 0;
            if (decide) Press(held, palvo::kButtonDecide);
            return;
        }
        held->stickX = dx > 0 ? 1 : -1;
        // Over a hovering obstacle ahead (it hurts and throws back whoever walks into it).
        if (h.InState(&PlayerUnit::StateStand) || h.InState(&PlayerUnit::StateWalk)) {
            const kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
            for (const kovolib::ObjectEntry* e = objects.Head().updateNext; e && e != &objects.Tail(); e = e->updateNext) {
                if (!e->object || !(e->object->GetKind() & palvo::kKindObstacle)) continue;
                // Multiplying by the direction makes the distance positive for what lies in front,
                // whichever way she walks. At x 200 walking left, an obstacle at 110 gives (110 -
                // 200) * -1 = 90, which is between 70 and 110, so the jump starts with the next
                // frame.
                const float ahead = (e->object->GetPosition().x - x) * static_cast<float>(held->stickX);
                if (ahead > kJumpFrom && ahead < kJumpFrom + 40.0f) {
                    jump_ = kJumpHold;
                    jumpDirection_ = held->stickX;
                    break;
                }
            }
        }
        // Less than half a unit of movement in a frame counts as no headway, and the thirteenth
        // such frame in a row starts a jump.
        if (std::fabs(x - lastX_) < 0.5f) {
            if (++stuck_ > kStuckFrames) {
                stuck_ = 0;
                jump_ = kJumpHold;
                jumpDirection_ = held->stickX;
                held->stickX = 0;  // a frame without the jump button, so that the next one presses it
            }
        } else {
            stuck_ = 0;
        }
        // Not updated while a jump is held, so the first walking frame afterwards is compared with
        // the spot where the jump began, and a jump that gained nothing counts towards being stuck
        // again.
        lastX_ = x;
    }

    // The owning pilot, whose route_, step_, done_ and fault_ are used through this reference; the
    // pilot must therefore stay at its address.
    StoryPilot& p_;
    std::unique_ptr<ReplayPolicy> fight_;
    bool press_ = false;
    int32_t lastScene_ = -1;
    bool battleSeen_ = false, endingSeen_ = false, eventRunning_ = false, eventSeenInStep_ = false;
    // saved_ and played_ stay set for the whole run once they are true; talking_ is worked out
    // anew on each exploring frame.
    bool talking_ = false, saved_ = false, played_ = false, bossFought_ = false;
    // Has a meaning only while talking_ is set.
    palvo::CHARA_ID talkingTo_ = 0;
    int32_t rests_[palvo::atlas::kPlaceCount] = {};  // rests taken in each place
    int32_t battlesSinceRest_ = 0;
    // jump_ counts down the frames a jump is still held, in jumpDirection_ (-1 left, 1 right); the
    // first three count frames upwards and are reset by the code that uses them.
    int32_t listFrames_ = 0, idle_ = 0, stuck_ = 0, jump_ = 0, jumpDirection_ = 0;
    float lastX_ = 0.0f;
};

// Impl only stores the reference, so it can be built before the other members. last_ is cut to the
// route's end: with three steps, a last of 10 becomes 2, and an empty route gives -1. It reads
// route_, which must therefore be declared before it in the class.
StoryPilot::StoryPilot(std::vector<RouteStep> route, int32_t first, int32_t last, bool fromSave, bool save)
    : impl_(std::make_unique<Impl>(*this)), route_(std::move(route)), step_(first),
      last_(std::min<int32_t>(last, static_cast<int32_t>(route_.size()) - 1)), fromSave_(fromSave), save_(save) {}

// Defined here because destroying impl_ needs the complete Impl, which only this source file
// knows.
StoryPilot::~StoryPilot() = default;

HeldInput StoryPilot::Next(int32_t frame) {
    // LUMIVANE_PILOT_TRACE=<frames>: where the pilot is, every that many frames (while recording).
    static const int32_t trace = [] {
        const char* every = std::getenv("LUMIVANE_PILOT_TRACE");
        return every ? std::max(1, std::atoi(every)) : 0;
    }();
    if (trace && frame % trace == 0) std::fprintf(stderr, "pilot %d: %s\n", frame, Where().c_str());
    return impl_->Next(frame);
}

std::string StoryPilot::Where() const { return impl_->Where(); }

}  // namespace replaytest
