/*
 * Drives the object manager with probe objects and checks the order of updates, draws and
 * removals, and what the table, the lookups and the handles answer. The manager links its objects
 * into an update list and a draw list, each sorted by its own key. Frame and FrameTrace run whole
 * frames, while some tests call Update, DrawShadowPass, Draw and DrawPostPass themselves. Probes
 * and effects write to a shared trace that is compared as text. A pool has to be reserved before
 * Make can draw from it, and object counts include the head and tail entries, so an empty table
 * counts 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/base/SystemLog.h"
#include "game/object/GameObjectKeys.h"
#include "tests/engine/scene/ObjectProbe.h"

using namespace objtest;
using kovolib::Object;
using kovolib::ObjectHandle;

namespace {

using KeyZero = Probe<0x1, 0, 0x80000000u>;  // update key 0, draw key above every family's

class ObjectManagerTest : public ObjectSystemTest {};

// Objects are created out of key order, with two of some types to show how equal keys fall. Read
// as a signed number, the draw key 0x80000000 would be negative and put Z first; it has to come
// last.
TEST_F(ObjectManagerTest, ListsFollowUnsignedKeysWithEqualKeysInCreationOrder) {
    manager().Reserve<Widget>(2);
    manager().Reserve<Enemy>(2);
    manager().Reserve<Root>(1);
    manager().Reserve<Attack>(1);
    manager().Reserve<Fade>(1);
    manager().Reserve<KeyZero>(1);
    Make<Widget>("W1");
    Make<Enemy>("E1");
    Make<Root>("R");
    Make<Enemy>("E2");
    Make<Attack>("H");  // draw key 0: update list only
    Make<Widget>("W2");
    Make<Fade>("F");
    Make<KeyZero>("Z");
    // Eight objects, plus head and tail.
    EXPECT_EQ(manager().GetObjectCount(), 10u);

    // Drops what creation left in the trace, so that the passes below stand alone.
    Trace().clear();
    manager().Update();
    manager().DrawShadowPass();
    manager().Draw();
    manager().DrawPostPass();
    EXPECT_EQ(Events({"update:", "fx:update"}),
              "update:Z update:R update:H update:E1 update:E2 update:W1 update:W2 update:F fx:update");
    // H is missing here and in the two checks below, since an object with draw key 0 is not in the
    // draw list.
    EXPECT_EQ(Events({"shadow:"}), "shadow:E1 shadow:E2 shadow:R shadow:W1 shadow:W2 shadow:F shadow:Z");
    EXPECT_EQ(Events({"pre:"}), "pre:E1 pre:E2 pre:R pre:W1 pre:W2 pre:F pre:Z");
    // Band 1 is empty; the depth band, the particle effects, then band 3 up to the key 0x80000000.
    EXPECT_EQ(Events({"draw:", "fx:draw", "fx:reset"}),
              "draw:E1 draw:E2 fx:draw draw:R draw:W1 draw:W2 draw:F draw:Z fx:reset");
}

TEST_F(ObjectManagerTest, ObjectsCreatedMidPassRunByTheirKeys) {
    manager().Reserve<Enemy>(3);
    manager().Reserve<Bullet>(1);
    manager().Reserve<Field>(1);
    Enemy* parent = Make<Enemy>("P");
    Frame();
    parent->onUpdate = [](ProbeBase& self) {
        Make<Bullet>("Big", &self);    // larger key: updated and drawn this frame
        Make<Field>("Small", &self);   // smaller key: next frame
        Make<Enemy>("Same", &self);    // equal key: behind its creator, this frame
        self.onUpdate = nullptr;
    };
    // Small is missing from the draws as well as the updates: an object is not drawn before its
    // first update has run.
    EXPECT_EQ(FrameTrace({"update:", "draw:"}), "update:P update:Same update:Big draw:P draw:Same draw:Big");
    EXPECT_EQ(FrameTrace({"update:", "draw:"}),
              "update:Small update:P update:Same update:Big draw:Small draw:P draw:Same draw:Big");
    // Made without an owner, P answers null, while the object made in its update names P.
    EXPECT_EQ(static_cast<Object*>(parent)->GetOwner(), nullptr);
    EXPECT_EQ(manager().FindByKind(palvo::kKindField)->GetOwner(), parent);
}

TEST_F(ObjectManagerTest, ObjectsCreatedDuringDrawOrInitWaitForTheirFirstUpdate) {
    manager().Reserve<Root>(2);
    manager().Reserve<Bullet>(1);
    bool childNewFirst = false;
    // The callback runs inside Make, so it may set the local by reference.
    Root* root = Make<Root>("R", nullptr, [&](Object& self) {
        Root* child = Make<Root>("C", &self);
        // The child is complete and marked new before its creator is.
        childNewFirst = (child->GetFlags() & kovolib::kFlagNew) && !(self.GetFlags() & kovolib::kFlagNew);
    });
    EXPECT_TRUE(childNewFirst);
    EXPECT_TRUE(root->GetFlags() & kovolib::kFlagNew);
    // Equal keys: the creator's entry was linked before its Init ran.
    EXPECT_EQ(FrameTrace({"update:"}), "update:R update:C");

    root->onDraw = [](ProbeBase& self) {
        Make<Bullet>("B", &self);
        self.onDraw = nullptr;
    };
    // B is made while the draw pass runs and is not drawn in it, as it has had no update yet.
    EXPECT_EQ(FrameTrace({"update:", "draw:"}), "update:R update:C draw:R draw:C");
    // After its first update B is drawn, and ahead of the roots, because its draw key is in the
    // depth band that comes before theirs.
    EXPECT_EQ(FrameTrace({"update:", "draw:"}), "update:R update:C update:B draw:B draw:R draw:C");
}

TEST_F(ObjectManagerTest, DepthBandSortsByZBackToFrontAndKeepsEqualDepthsInLastFramesOrder) {
    manager().Reserve<Enemy>(5);
    manager().Reserve<Bullet>(1);
    manager().Reserve<Field>(1);
    manager().Reserve<Widget>(1);
    // F and W lie outside the depth band. They stay first and last below whatever depths the
    // enemies take.
    Make<Field>("F");
    Make<Widget>("W");
    Enemy* e[5];
    for (int i = 0; i < 5; ++i) e[i] = Make<Enemy>(std::string(1, static_cast<char>('A' + i)));
    Frame();
    EXPECT_EQ(FrameTrace({"draw:", "fx:draw"}), "draw:F draw:A draw:B draw:C draw:D draw:E fx:draw draw:W");

    e[2]->SetPosition(0, 0, 5);   // C
    e[0]->SetPosition(0, 0, 5);   // A: equal to C and before it
    e[4]->SetPosition(0, 0, -1);  // E
    // A greater z is drawn earlier: A and C at 5, B and D at 0, E at -1. Ties keep the order of
    // the frame before, so A precedes C and B precedes D.
    EXPECT_EQ(FrameTrace({"draw:"}), "draw:F draw:A draw:C draw:B draw:D draw:E draw:W");
    e[1]->SetPosition(0, 0, 10);
    EXPECT_EQ(FrameTrace({"draw:"}), "draw:F draw:B draw:A draw:C draw:D draw:E draw:W");
    for (Enemy* x : e) x->SetPosition(0, 0, 0);
    // All equal again: last frame's order stays, not the creation order.
    EXPECT_EQ(FrameTrace({"draw:"}), "draw:F draw:B draw:A draw:C draw:D draw:E draw:W");

    // A new object of equal depth sits where the draw-key walk puts it: before the first greater key.
    Bullet* x = Make<Bullet>("X");
    x->SetPosition(0, 0, 9);
    Frame();
    EXPECT_EQ(FrameTrace({"draw:"}), "draw:F draw:X draw:B draw:A draw:C draw:D draw:E draw:W");
}

// Compares the manager's depth order with std::stable_sort over 25 frames of random depths. The
// band mixes two types with different draw keys, to show that depth and last frame's order decide,
// not the key.
TEST_F(ObjectManagerTest, DepthSortMatchesAStableSortFrameAfterFrame) {
    using Shot = Probe<palvo::kKindPlayerBullet, 200, 4000>;
    manager().Reserve<Enemy>(200);
    manager().Reserve<Shot>(100);
    manager().Reserve<Field>(1);
    manager().Reserve<Widget>(1);
    Make<Field>("band1");
    Make<Widget>("band3");
    std::vector<ProbeBase*> band;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "o" + std::to_string(i);
        // Every third object is a Shot: 100 of them and 200 enemies, just what the two pools hold.
        band.push_back(i % 3 ? static_cast<ProbeBase*>(Make<Enemy>(name)) : Make<Shot>(name));
        ASSERT_NE(band.back(), nullptr);
    }
    // Gives every object its first update; before that it would not be drawn and would be missing
    // from the baseline.
    Frame();
    // The order the first draw left, read back from the trace.
    auto drawn = [&]() {
        std::vector<std::string> order;
        // rfind from position 0 tests for a prefix. "draw:band1" and "draw:band3" do not start
        // with "draw:o" and drop out; substr(5) turns "draw:o12" into "o12".
        for (const std::string& e : Trace())
            if (e.rfind("draw:o", 0) == 0) order.push_back(e.substr(5));
        return order;
    };
    Trace().clear();
    manager().Draw();
    std::vector<std::string> previous = drawn();
    ASSERT_EQ(previous.size(), 300u);

    // The fixed seed gives the same depths in every run, so a failing frame number can be
    // reproduced.
    std::mt19937 rng(7);
    std::map<std::string, ProbeBase*> byName;
    for (ProbeBase* p : band) byName[p->name] = p;
    for (int frame = 0; frame < 25; ++frame) {
        // Few distinct depths, so ties are everywhere.
        for (ProbeBase* p : band) p->SetPosition(0, 0, static_cast<float>(rng() % 6) - 2.5f);
        // The reference starts from the order drawn last, not from the order of creation. Sorting
        // the creation order afresh would place ties differently from the second frame on.
        std::vector<std::string> expected = previous;
        std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
            return byName[a]->GetPosition().z > byName[b]->GetPosition().z;
        });
        Trace().clear();
        manager().Draw();
        const std::vector<std::string> order = drawn();
        ASSERT_EQ(order, expected) << "frame " << frame;
        // The objects on both sides of the band must keep their places however the band is sorted.
        EXPECT_EQ(Trace().front(), "pre:band1");
        EXPECT_EQ(Trace().back(), "draw:band3");
        previous = order;
    }
}

TEST_F(ObjectManagerTest, EmptyDepthBandLinksTheBands) {
    manager().Reserve<Field>(1);
    manager().Reserve<Widget>(1);
    Make<Field>("F");
    Make<Widget>("W");
    Frame();
    EXPECT_EQ(FrameTrace({"draw:", "fx:"}), "fx:update draw:F fx:draw draw:W");
    // The trace shows the walk from front to back. This checks the backward link across the empty
    // band, which has to be mended as well.
    EXPECT_EQ(manager().Tail().drawPrev->object->GetKind(), palvo::kKindWidget);
}

TEST_F(ObjectManagerTest, FreezeStopsUpdatesRemovalAndEffectsButNotDrawing) {
    manager().Reserve<Enemy>(2);
    Enemy* a = Make<Enemy>("A");
    Enemy* b = Make<Enemy>("B");
    Frame();
    // B is killed before the freeze begins, so its removal is pending throughout.
    b->Kill();
    manager().SetFreezeFrames(2);
    for (int i = 0; i < 2; ++i) {
        // B is not drawn although it is still in the table, because death hides it at once. The
        // effects are drawn but not updated.
        EXPECT_EQ(FrameTrace({"update:", "remove:", "draw:", "fx:"}), "draw:A fx:draw") << i;
        // A, B, head and tail: the frozen update pass removes nothing.
        EXPECT_EQ(manager().GetObjectCount(), 4u);
    }
    // The two frames used the count up, so the next one runs in full and catches up on the
    // removal.
    EXPECT_EQ(manager().GetFreezeFrames(), 0);
    EXPECT_EQ(FrameTrace({"update:", "remove:", "draw:", "fx:"}), "update:A remove:B fx:update draw:A fx:draw");
    EXPECT_EQ(static_cast<Object*>(a)->GetFlags() & kovolib::kFlagNew, 0u);
}

// Each group bit works through the mask of one pass: "paused" is left out of updates but drawn,
// "hidden" is updated but not drawn. "post" takes part in the shadow and pre steps with the rest,
// and its draw comes later, in the post pass.
TEST_F(ObjectManagerTest, MasksHideOrPauseGroupsAndThePostPassDrawsItsObjects) {
    manager().Reserve<Enemy>(3);
    manager().Reserve<Widget>(1);
    Enemy* paused = Make<Enemy>("paused");
    Enemy* hidden = Make<Enemy>("hidden");
    Enemy* plain = Make<Enemy>("plain");
    Widget* post = Make<Widget>("post");
    Frame();
    paused->AddFlags(palvo::kGroupMenuPause);
    hidden->AddFlags(palvo::kGroupHide);
    post->AddFlags(kovolib::kFlagPostPass);
    manager().AddUpdateMask(palvo::kGroupMenuPause);
    manager().AddDrawMask(palvo::kGroupHide);
    // The top bit is in the mask by default and the group is added to it: 0x80000000 | 0x8.
    EXPECT_EQ(manager().GetDrawMask(), 0x80000008u);

    Trace().clear();
    manager().Update();
    manager().DrawShadowPass();
    manager().Draw();
    manager().DrawPostPass();
    EXPECT_EQ(Events({"update:"}), "update:hidden update:plain update:post");
    EXPECT_EQ(Events({"shadow:"}), "shadow:paused shadow:plain shadow:post");
    EXPECT_EQ(Events({"pre:"}), "pre:paused pre:plain pre:post");
    // post comes after fx:draw, since Draw leaves it to DrawPostPass, which ends with the effects'
    // reset.
    EXPECT_EQ(Events({"draw:", "fx:draw", "fx:reset"}), "draw:paused draw:plain fx:draw draw:post fx:reset");
    EXPECT_EQ(Trace().back(), "fx:reset");

    // Dead objects are drawn by no pass, whatever their flags.
    plain->AddCollisionState(kovolib::kCollisionListed);  // held back from removal
    plain->Kill();
    post->Kill();
    post->AddCollisionState(kovolib::kCollisionListed);
    Trace().clear();
    manager().DrawShadowPass();
    manager().Draw();
    manager().DrawPostPass();
    EXPECT_EQ(Events({"shadow:", "pre:", "draw:"}), "shadow:paused pre:paused draw:paused");
    // Clearing the listed bit of both lets the next update pass remove them.
    plain->SetCollisionState(0);
    post->SetCollisionState(0);

    manager().ClearUpdateMask();
    manager().ResetDrawMask();
    EXPECT_EQ(manager().GetUpdateMask(), 0u);
    // A reset goes back to the default bit, not to zero as for the update mask.
    EXPECT_EQ(manager().GetDrawMask(), 0x80000000u);
    // With the masks cleared "paused" is updated again, and the two dead objects go as the pass
    // reaches them.
    EXPECT_EQ(FrameTrace({"update:", "remove:"}), "update:paused update:hidden remove:plain remove:post");
}

// The post pass's hold line (when the main pass has none): the post pass is drawn with the keep between the
// line's layer under it and its Draw, or from the line on; the post-pass objects before the line count in the
// main pass's signature, those after it do not.
TEST_F(ObjectManagerTest, ThePostPassHoldLineKeepsWhatIsDrawnBeforeIt) {
    manager().Reserve<Widget>(3);
    manager().Reserve<Root>(1);
    Widget* before = Make<Widget>("before");
    Widget* line = Make<Widget>("line");
    Widget* after = Make<Widget>("after");
    Frame();
    before->AddFlags(kovolib::kFlagPostPass | palvo::kGroupMenuPause);
    line->AddFlags(kovolib::kFlagPostPass | kovolib::kFlagHoldLine | palvo::kGroupMenuPause);
    after->AddFlags(kovolib::kFlagPostPass | palvo::kGroupMenuPause);
    manager().AddUpdateMask(palvo::kGroupMenuPause);
    // The object carries both the post-pass flag and the hold-line flag, which makes it the post
    // pass's line.
    EXPECT_EQ(manager().PostHoldLine(), line);

    Trace().clear();
    manager().DrawPostPass([] { Record("draw:keep"); });
    EXPECT_EQ(Events({"draw:", "under:", "fx:reset"}), "draw:before under:line draw:keep draw:line draw:after fx:reset");
    Trace().clear();
    // Starts at the line's own Draw: neither "before" nor the line's under layer is drawn again.
    manager().DrawPostPassFromHoldLine();
    EXPECT_EQ(Events({"draw:", "under:", "fx:reset"}), "draw:line draw:after fx:reset");

    bool still = false;
    // Taken as the reference: hiding "after" must leave the number as it is, hiding "before" must
    // change it.
    const uint64_t signature = manager().MainPassSignature(&still);
    EXPECT_TRUE(still);
    after->AddFlags(palvo::kGroupHide);
    EXPECT_EQ(manager().MainPassSignature(&still), signature);
    before->AddFlags(palvo::kGroupHide);
    EXPECT_NE(manager().MainPassSignature(&still), signature);
    // Hidden, the line is no line; a line of the main pass leaves the post pass none.
    line->AddFlags(palvo::kGroupHide);
    // A group bit in an object takes effect through the draw mask. From here on "before" and
    // "after", which carry the same bit, are hidden too.
    manager().AddDrawMask(palvo::kGroupHide);
    EXPECT_EQ(manager().PostHoldLine(), nullptr);
    line->RemoveFlags(palvo::kGroupHide);
    EXPECT_EQ(manager().PostHoldLine(), line);
    // This line has no post-pass flag, so it belongs to the main pass.
    Make<Root>("root")->AddFlags(kovolib::kFlagHoldLine);
    // Gives the new root its first update, before which it would not be drawn.
    manager().Update();
    EXPECT_EQ(manager().PostHoldLine(), nullptr);
    Trace().clear();
    manager().DrawPostPass([] { Record("draw:keep"); });
    // The callback passed in is not called, as the post pass has no line now; the under layer
    // comes directly before the line's own draw.
    EXPECT_EQ(Events({"draw:", "under:"}), "under:line draw:line");
}

TEST_F(ObjectManagerTest, UnlistedDeadObjectsLeaveWhenThePassReachesThem) {
    manager().Reserve<Field>(1);
    manager().Reserve<Enemy>(1);
    manager().Reserve<Bullet>(1);
    Field* early = Make<Field>("early");
    Enemy* killer = Make<Enemy>("K");
    Bullet* late = Make<Bullet>("late");
    Frame();
    killer->onUpdate = [&](ProbeBase&) {
        early->Kill();
        late->Kill();
    };
    // The later one goes in this pass; the earlier one was passed already and goes in the next.
    EXPECT_EQ(FrameTrace({"update:", "remove:", "draw:"}), "update:early update:K remove:late draw:K");
    // The callback would otherwise kill both again, one of which has already left the table.
    killer->onUpdate = nullptr;
    EXPECT_EQ(FrameTrace({"update:", "remove:"}), "remove:early update:K");
    // Only K is left, with head and tail.
    EXPECT_EQ(manager().GetObjectCount(), 3u);
    // Killing twice changes nothing further.
    static_cast<Object*>(killer)->Kill();
    const uint32_t flags = killer->GetFlags(), state = killer->GetCollisionState();
    static_cast<Object*>(killer)->Kill();
    EXPECT_EQ(killer->GetFlags(), flags);
    EXPECT_EQ(killer->GetCollisionState(), state);
}

TEST_F(ObjectManagerTest, KillByKindRemovesAtOnceEvenTheObjectWhoseUpdateRuns) {
    manager().Reserve<Enemy>(3);
    manager().Reserve<Bullet>(1);
    Enemy* a = Make<Enemy>("A");
    Make<Enemy>("B");
    Make<Bullet>("C");
    Make<Enemy>("D");
    Frame();
    // This takes out the entry the update pass is standing on, and its neighbours. The pass has to
    // find its way on from there, which C's update shows.
    a->onUpdate = [](ProbeBase&) { kovolib::ObjectManager::Instance().KillByKind(palvo::kKindEnemy); };
    EXPECT_EQ(FrameTrace({"update:", "remove:", "fx:update"}),
              "update:A remove:A remove:B remove:D update:C fx:update");
    // C, head and tail: unlike after Kill, nothing waits for a later pass.
    EXPECT_EQ(manager().GetObjectCount(), 3u);
    EXPECT_EQ(manager().FindByKind(palvo::kKindEnemy), nullptr);
}

TEST_F(ObjectManagerTest, FindByKindWantsTheExactKindAndSeesDeadObjects) {
    using Combo = Probe<palvo::kKindPlayerUnit | palvo::kKindEnemy, 50, 0>;
    manager().Reserve<Combo>(1);
    manager().Reserve<Player>(1);
    Combo* combo = Make<Combo>("combo");
    Player* player = Make<Player>("player");
    // The two kinds are 0x10 and 0x100 in some order, so the combined kind is 0x110 and has to be
    // asked for as a whole.
    EXPECT_EQ(manager().FindByKind(0x110), combo);
    // The combo shares this bit, was made first and has the lower update key 50, so a test for
    // shared bits would be likely to give it instead of the player.
    EXPECT_EQ(manager().FindByKind(palvo::kKindPlayerUnit), player);
    EXPECT_EQ(manager().FindByKind(palvo::kKindEnemy), nullptr);
    player->Kill();
    // Death alone does not hide an object from this lookup; a caller that needs a live one has to
    // check.
    EXPECT_EQ(manager().FindByKind(palvo::kKindPlayerUnit), player);
}

TEST_F(ObjectManagerTest, AnyLiveOfKindMatchesAnySharedBitAndIgnoresKilledObjects) {
    using Combo = Probe<palvo::kKindPlayerUnit | palvo::kKindEnemy, 50, 0>;
    manager().Reserve<Combo>(1);
    manager().Reserve<Player>(1);
    EXPECT_FALSE(manager().AnyLiveOfKind(palvo::kKindEnemy));
    Combo* combo = Make<Combo>("combo");
    Player* player = Make<Player>("player");
    EXPECT_TRUE(manager().AnyLiveOfKind(palvo::kKindEnemy));
    // One shared bit is enough, though nothing here is a drop. FindByKind would answer null for
    // this mask.
    EXPECT_TRUE(manager().AnyLiveOfKind(palvo::kKindPlayerUnit | palvo::kKindDrop));
    EXPECT_FALSE(manager().AnyLiveOfKind(palvo::kKindDrop));
    combo->Kill();
    // The player is still alive, but its kind lacks the enemy bit, so the dead combo was the last
    // match.
    EXPECT_FALSE(manager().AnyLiveOfKind(palvo::kKindEnemy)) << "killed, waiting for the purge";
    player->Kill();
    EXPECT_FALSE(manager().AnyLiveOfKind(palvo::kKindPlayerUnit));
}

TEST_F(ObjectManagerTest, GroupOperationsByKeyRangeAndKindWithOrWithoutCollision) {
    manager().Reserve<Field>(1);
    manager().Reserve<Player>(1);
    manager().Reserve<Enemy>(1);
    manager().Reserve<Widget>(1);
    manager().Reserve<Camera>(1);
    Object* objects[] = {Make<Field>("f"), Make<Player>("p"), Make<Enemy>("e"), Make<Widget>("w"), Make<Camera>("c")};
    // Clears the new flag among others, so that the exact comparisons below see the group bits
    // alone.
    for (Object* o : objects) o->SetFlags(0);
    // The last argument says whether the bit also goes into the collision state. The range takes
    // the player, the enemy and the widget; the field and the camera lie outside it.
    manager().AddFlagsInRange(100, 5000, palvo::kGroupTransition, true);
    manager().AddFlagsByKind(palvo::kKindCamera | palvo::kKindField, palvo::kGroupCampMenu, false);
    // In the order of the array: the field and the camera get 0x4 by kind, the three in the range
    // get 0x10. Only the second group has it in its collision state as well.
    const uint32_t expectFlags[] = {0x4, 0x10, 0x10, 0x10, 0x4};
    const uint32_t expectState[] = {0, 0x10, 0x10, 0x10, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(objects[i]->GetFlags(), expectFlags[i]) << i;
        EXPECT_EQ(objects[i]->GetCollisionState(), expectState[i]) << i;
    }
    // Both ends of the range belong to it, so 500 to 500 still takes the enemy. With false the
    // collision state keeps its 0x10.
    manager().RemoveFlagsInRange(500, 500, palvo::kGroupTransition, false);
    EXPECT_EQ(objects[2]->GetFlags(), 0u);
    EXPECT_EQ(objects[2]->GetCollisionState(), 0x10u);
    // Clears two groups for three kinds in one call, and with true also the 0x10 that the call
    // above left in the enemy's collision state.
    manager().RemoveFlagsByKind(palvo::kKindPlayerUnit | palvo::kKindEnemy | palvo::kKindCamera,
                                palvo::kGroupTransition | palvo::kGroupCampMenu, true);
    EXPECT_EQ(objects[1]->GetFlags(), 0u);
    EXPECT_EQ(objects[1]->GetCollisionState(), 0u);
    EXPECT_EQ(objects[2]->GetCollisionState(), 0u);
    EXPECT_EQ(objects[4]->GetFlags(), 0u);
    // The field's kind is not in the mask, so its bit stays.
    EXPECT_EQ(objects[0]->GetFlags(), palvo::kGroupCampMenu);
}

std::string LogSince(size_t from) { return kovolib::SystemLog::Instance().Text().substr(from); }
size_t LogSize() { return kovolib::SystemLog::Instance().Text().size(); }
// Moves on by one character after a match, so overlapping matches count too. The text must not be
// empty, as that would match at every position.
size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ObjectManagerTest, CreateOnAnUnreservedOrExhaustedPoolGivesNullAndLogsOncePerFrame) {
    const size_t mark = LogSize();
    EXPECT_EQ(Make<Npc>("n1"), nullptr);
    EXPECT_EQ(Make<Npc>("n2"), nullptr);
    // Head and tail only: a refused creation leaves no entry behind.
    EXPECT_EQ(manager().GetObjectCount(), 2u);
    // The message spells out the type, which is how Npc's template arguments come into it: kind
    // 2048, update key 700, draw key 260, tag 0. Changing the type changes this text.
    EXPECT_EQ(CountOf(LogSince(mark), "###Error::ObjectManager::Create pool of objtest::Probe<2048u, 700u, 260u, 0> "
                                      "not reserved"),
              1u);
    // An update pass begins a new frame for the log limit, so the next refusal is written again
    // and the count goes to 2.
    manager().Update();
    EXPECT_EQ(Make<Npc>("n3"), nullptr);
    EXPECT_EQ(CountOf(LogSince(mark), "not reserved"), 2u);

    manager().Reserve<Npc>(1);
    manager().Update();
    ASSERT_NE(Make<Npc>("n4"), nullptr);
    EXPECT_EQ(Make<Npc>("n5"), nullptr);
    EXPECT_EQ(Make<Npc>("n6"), nullptr);
    EXPECT_EQ(CountOf(LogSince(mark), "exhausted (capacity 1)"), 1u);
    // No Init runs for a refused creation.
    EXPECT_EQ(Events({"init:"}), "init:n4");
}

TEST_F(ObjectManagerTest, TheTableHolds1022ObjectsAndRefusesTheNextWithoutTakingFromThePool) {
    using A = Probe<0x1, 300, 0, 1>;
    using B = Probe<0x1, 300, 0, 2>;
    using C = Probe<0x1, 300, 0, 3>;
    manager().Reserve<A>(400);
    manager().Reserve<B>(400);
    manager().Reserve<C>(400);
    for (int i = 0; i < 400; ++i) ASSERT_NE(manager().Create<A>(), nullptr);
    for (int i = 0; i < 400; ++i) ASSERT_NE(manager().Create<B>(), nullptr);
    // 400 + 400 + 222 = 1022 objects, which with head and tail fill the 1024 entries. The third
    // pool still has free objects, so the table alone is what refuses.
    for (int i = 0; i < 222; ++i) ASSERT_NE(manager().Create<C>(), nullptr) << i;
    EXPECT_EQ(manager().GetObjectCount(), 1024u);
    const size_t mark = LogSize();
    EXPECT_EQ(manager().Create<C>(), nullptr);
    EXPECT_EQ(manager().Create<C>(), nullptr);
    // The table is checked before the pool is asked. The other way round, the two refused calls
    // could leave objects handed out without an entry, 224 in all.
    EXPECT_EQ(kovolib::ObjectFactory<C>::Instance().liveCount(), 222u);
    EXPECT_EQ(CountOf(LogSince(mark), "###Error::ObjectManager::Create object table full (1022 objects)"), 1u);
    // A removal frees an entry for the next creation.
    manager().KillByKind(0x1);
    EXPECT_EQ(manager().GetObjectCount(), 2u);
    EXPECT_NE(manager().Create<C>(), nullptr);
}

TEST_F(ObjectManagerTest, HandlesAnswerNullOnceTheObjectLeftTheTable) {
    manager().Reserve<Enemy>(1);
    Enemy* first = Make<Enemy>("first");
    // A plain pointer turns into a handle, which from then on answers for this one life of the
    // object.
    ObjectHandle<Enemy> handle = first;
    EXPECT_EQ(handle.Get(), first);
    EXPECT_TRUE(handle.IsAlive());
    first->Kill();
    EXPECT_EQ(handle.Get(), first);  // dead, not yet removed
    // IsAlive turns false with the kill, while Get goes on until the removal, so code that needs a
    // live target has to ask IsAlive.
    EXPECT_FALSE(handle.IsAlive());
    Frame();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle);

    // The pool hands the same object out again: the old handle stays empty, a new one works.
    Enemy* second = Make<Enemy>("second");
    ASSERT_EQ(second, first);
    // The address is the same as before, so the handle has to tell the two lives apart by more
    // than the pointer.
    EXPECT_EQ(handle.Get(), nullptr);
    ObjectHandle<Enemy> again = second;
    EXPECT_EQ(again.Get(), second);
    EXPECT_FALSE(again == handle);

    // After the scene's end the pool's storage is gone; the handle never reads it.
    manager().ClearScene();
    EXPECT_EQ(again.Get(), nullptr);
    EXPECT_EQ(ObjectHandle<Enemy>().Get(), nullptr);

    manager().Reserve<Enemy>(1);
    ObjectHandle<Enemy> third = Make<Enemy>("third");
    manager().Reset();
    EXPECT_EQ(third.Get(), nullptr);
    // Reset empties the table but does not release the pool as ClearScene does, so the test gives
    // it back itself.
    kovolib::ObjectFactory<Enemy>::Instance().Release();
}

TEST_F(ObjectManagerTest, RemoveAllAndClearSceneEmptyTheTableAndThePools) {
    manager().Reserve<Enemy>(2);
    manager().Reserve<Widget>(1);
    Make<Widget>("W");
    Make<Enemy>("A");
    Enemy* b = Make<Enemy>("B");
    // Left dead in the table: the clearing has to give it its remove call as well.
    b->Kill();
    Trace().clear();
    manager().ClearScene();
    // The order is that of the update list, so W comes last though it was created first.
    EXPECT_EQ(Events({"remove:"}), "remove:A remove:B remove:W");
    EXPECT_EQ(manager().GetObjectCount(), 2u);
    // Each list is checked by itself: with no object left, head has to link straight to tail in
    // both.
    EXPECT_EQ(manager().Head().updateNext, &manager().Tail());
    EXPECT_EQ(manager().Head().drawNext, &manager().Tail());
    EXPECT_FALSE(kovolib::ObjectFactory<Enemy>::Instance().IsReserved());
    EXPECT_TRUE(kovolib::FactoryRegistry::Instance().pools().empty());
}

}  // namespace
