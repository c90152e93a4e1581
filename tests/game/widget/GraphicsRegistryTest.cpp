// Portraits without a device: face codes, the ten-frame states and their steps, the speakers' slots, the
// spell-card portraits that remove themselves, unknown ids, and the battle's pending ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ObjectManager.h"
#include "engine/base/ReportError.h"
#include "engine/base/SystemLog.h"
#include "game/data/CharaFileTable.h"
#include "game/widget/GraphicsRegistry.h"
#include "game/widget/StandGraphic.h"

using palvo::GraphicsRegistry;
using palvo::StandGraphic;

namespace {

// Text counted among the captured reports to see how many registry calls found no portrait.
constexpr const char* kNotFound = "Error:: Not Found Graphics";

// The table takes both ends of each block of twelve codes: 1 to 12 pick body 1, 13 to 24 body 2,
// and so on to body 5 for 49 to 60. Bodies 1 and 2 share faces 0 to 11, so code 24 gives face 11,
// while code 25 gives body 3 with face 12. Code 0 is the plain body 0, with face -1.
TEST(FaceCodes, PickABodyAndAFace) {
    struct Case {
        int code, body, face;
    } cases[] = {
        {0, 0, -1}, {1, 1, 0},   {12, 1, 11}, {13, 2, 0},  {24, 2, 11},
        {25, 3, 12}, {36, 3, 23}, {37, 4, 24}, {48, 4, 35}, {49, 5, 36}, {60, 5, 47},
    };
    for (const Case& c : cases) {
        palvo::FaceSelection pick;
        ASSERT_TRUE(palvo::SelectFace(c.code, &pick)) << c.code;
        EXPECT_EQ(pick.body, c.body) << c.code;
        EXPECT_EQ(pick.face, c.face) << c.code;
    }
    // Filled with 7, a body no code in the table yields, so a write made by a refused code would
    // show.
    palvo::FaceSelection untouched{7, 7};
    for (int code : {-1, 61, 1000}) {
        EXPECT_FALSE(palvo::SelectFace(code, &untouched)) << code;
        EXPECT_EQ(untouched.body, 7);
    }
}

// The registry, the file table and the object manager are singletons shared by the tests, so the
// fixture resets them on the way in, and a test starts with no ids, slots or scene objects of the
// one before.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One test searches the log's text for a refused face code, so the log is released before
        // each test.
        kovolib::SystemLog::Release();
        registry().Reset();
        // No pictures named: the portraits load nothing.
        palvo::CharaFileTable::Instance().Reset();
        objects().Reset();
    }
    void TearDown() override {
        // The scene's objects go first, then the manager and the registry that looked them up.
        objects().ClearScene();
        objects().Reset();
        registry().Reset();
    }
    static GraphicsRegistry& registry() { return GraphicsRegistry::Instance(); }
    static kovolib::ObjectManager& objects() { return kovolib::ObjectManager::Instance(); }
    // Frames are object updates alone, nothing is drawn, so the counts in the tests are counts of
    // updates.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) objects().Update();
    }
    // Registers the ids and makes their portraits.
    void Cast(std::initializer_list<int> ids) {
        // Portraits are made for the ids registered by the time CreateAll runs; an id registered
        // afterwards stays without one.
        for (int id : ids) registry().Register(id);
        registry().CreateAll();
    }
    // Looked up afresh on each call, so it turns null once the portrait is gone, which a kept
    // pointer could not tell.
    StandGraphic* P(int id) { return registry().Find(id); }

    kovolib::ErrorCapture errors;
};

TEST_F(RegistryTest, ShowAndSetActiveSelectTheBodyAndFaceOfTheCode) {
    Cast({1});
    StandGraphic* p = P(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetState(), StandGraphic::kHidden);
    EXPECT_EQ(p->GetSide(), 1);
    // Code 13 is the first of the second block of twelve: (13 - 1) / 12 + 1 = body 2. By the same
    // sum 37 gives body 4.
    EXPECT_TRUE(p->Show(13));
    EXPECT_EQ(p->GetBody(), 2);
    EXPECT_EQ(p->GetState(), StandGraphic::kAppearing);
    EXPECT_TRUE(p->SetActive(37));
    EXPECT_EQ(p->GetBody(), 4);
    EXPECT_FALSE(p->Show(61));
    EXPECT_EQ(p->GetBody(), 4) << "a face code outside 0..60 changes nothing";
}

TEST_F(RegistryTest, APortraitLoadsBodyZeroAndThenOnlyThePicturesItsFaceCodesShow) {
    // Every picture named; none can be read here, so each load tells its name.
    palvo::CharaFileEntry& entry = palvo::CharaFileTable::Instance().Get(1);
    for (int b = 0; b < palvo::kPortraitCount; ++b) entry.portraitImages[b] = "body" + std::to_string(b);
    for (int f = 0; f < palvo::kFaceCount; ++f) entry.faceImages[f] = "face" + std::to_string(f);
    // Takes the picture names out of the read errors and then clears the captured reports, so each
    // call returns just the loads tried since the previous one.
    const auto loaded = [&] {
        std::vector<std::string> names;
        const std::string kRead = "Texture Read Error::";
        for (const auto& report : errors.reports())
            if (report.text.rfind(kRead, 0) == 0) names.push_back(report.text.substr(kRead.size()));
        errors.Clear();
        return names;
    };
    Cast({1});
    EXPECT_EQ(loaded(), std::vector<std::string>{"body0"});
    ASSERT_NE(P(1), nullptr);
    EXPECT_TRUE(P(1)->Show(13));  // body 2, face 0
    EXPECT_EQ(loaded(), (std::vector<std::string>{"body2", "face0"}));
    EXPECT_TRUE(P(1)->SetActive(14));  // body 2 again, face 1
    EXPECT_EQ(loaded(), std::vector<std::string>{"face1"});
    // Body 0 was tried when the portrait was made, body 2 and face 0 by the first Show, so neither
    // call may try a load, even though those loads failed.
    EXPECT_TRUE(P(1)->SetActive(0));
    EXPECT_TRUE(P(1)->SetActive(13));
    EXPECT_TRUE(loaded().empty()) << "a picture tried once is not loaded again";
}

TEST_F(RegistryTest, EachStateLastsTenFramesAndDimmingStepsAsideAndBackExactly) {
    Cast({1});
    StandGraphic* p = P(1);
    registry().Show(1, 1, 1);  // right speaker: (200, -300), mirrored
    EXPECT_EQ(p->GetPosition(), kovolib::Vec3(200.0f, -300.0f, 0.0f));
    EXPECT_EQ(p->GetSide(), 0);
    // Nine updates leave the portrait one short of the change; the tenth switches the state and
    // sets the counter back to 0.
    Frames(9);
    EXPECT_EQ(p->GetState(), StandGraphic::kAppearing);
    EXPECT_EQ(p->GetFrameCount(), 9);
    Frames(1);
    EXPECT_EQ(p->GetState(), StandGraphic::kActive);
    EXPECT_EQ(p->GetFrameCount(), 0);
    p->Show(2);
    EXPECT_EQ(p->GetState(), StandGraphic::kActive) << "showing an active portrait only changes its face";

    registry().Deactivate(1);
    // Ten frames of dimming move it nine units on each axis: 200 - 9 = 191 and -300 - 9 = -309.
    Frames(10);
    EXPECT_EQ(p->GetState(), StandGraphic::kDimmed);
    EXPECT_EQ(p->GetPosition(), kovolib::Vec3(191.0f, -309.0f, 0.0f));
    Frames(25);
    EXPECT_EQ(p->GetPosition(), kovolib::Vec3(191.0f, -309.0f, 0.0f)) << "dimmed stands still";
    // Brightening has to undo those nine units exactly, or a speaker would drift a little with
    // each change of turn.
    registry().Activate(1, 5);
    Frames(10);
    EXPECT_EQ(p->GetState(), StandGraphic::kActive);
    EXPECT_EQ(p->GetPosition(), kovolib::Vec3(200.0f, -300.0f, 0.0f));

    registry().Show(1, 2, 1);  // the left speaker steps the other way
    // From (-200, -300) the step leads to x = -191, so both speakers step towards the centre.
    p->SetInactive();
    Frames(10);
    EXPECT_EQ(p->GetPosition(), kovolib::Vec3(-191.0f, -309.0f, 0.0f));
    registry().Hide(1);
    // A dimmed portrait leaves through a state of its own, not the kLeaving used for a lit one.
    EXPECT_EQ(p->GetState(), StandGraphic::kLeavingDimmed);
    Frames(10);
    EXPECT_EQ(p->GetState(), StandGraphic::kHidden);
    registry().Hide(1);
    EXPECT_EQ(p->GetState(), StandGraphic::kHidden) << "hiding a hidden portrait does nothing";
}

TEST_F(RegistryTest, TheTwoSpeakersSlotsHideAndDim) {
    Cast({1, 2, 3});
    // Place 1 fills the first slot and place 2 the second. The ten frames let portrait 1 become
    // active before the other speaker arrives.
    registry().Show(1, 1, 1);
    Frames(10);
    registry().Show(2, 2, 1);
    EXPECT_EQ(registry().GetFirstSlot(), P(1));
    EXPECT_EQ(registry().GetSecondSlot(), P(2));
    EXPECT_EQ(P(1)->GetState(), StandGraphic::kDimming) << "showing a speaker dims the other";
    Frames(10);
    // Activating one speaker dims the other as well, so the two change over in the same call.
    registry().Activate(1, 3);
    EXPECT_EQ(P(1)->GetState(), StandGraphic::kBrightening);
    EXPECT_EQ(P(2)->GetState(), StandGraphic::kDimming);
    Frames(10);

    registry().Show(3, 1, 1);  // a new right speaker: the old one leaves
    EXPECT_EQ(P(1)->GetState(), StandGraphic::kLeaving);
    EXPECT_EQ(P(2)->GetState(), StandGraphic::kDimmed) << "already dimmed";
    EXPECT_EQ(registry().GetFirstSlot(), P(3));

    registry().Show(1, 0, 1);  // the middle place leaves the slots alone
    EXPECT_EQ(registry().GetFirstSlot(), P(3));
    EXPECT_EQ(P(1)->GetPosition(), kovolib::Vec3(0.0f, -300.0f, 0.0f));

    registry().Hide(3);
    EXPECT_EQ(registry().GetFirstSlot(), nullptr);
    registry().HideAll();
    EXPECT_EQ(registry().GetSecondSlot(), nullptr);
    // Portrait 1 stood in the middle place and holds no slot, portrait 2 came from the second
    // slot; the check accepts kLeaving or a state numbered above it for both.
    for (int id : {1, 2}) EXPECT_GE(P(id)->GetState(), StandGraphic::kLeaving) << id;
    EXPECT_EQ(registry().Count(), 3u) << "the ids stay registered for the next event";
    // Portrait 2 is still on its way out here, yet showing it again puts it straight back to
    // kAppearing and into its slot.
    registry().Show(2, 2, 1);
    EXPECT_EQ(registry().GetSecondSlot(), P(2));
    registry().ClearSlots();
    EXPECT_EQ(registry().GetSecondSlot(), nullptr);
    EXPECT_EQ(P(2)->GetState(), StandGraphic::kAppearing) << "emptying the slots hides nothing";
    EXPECT_TRUE(errors.reports().empty());
}

TEST_F(RegistryTest, UnknownIdsIdsWithoutPortraitsAndBadFaceCodesChangeNothing) {
    Cast({1});
    registry().Register(5);  // registered, no portrait made
    registry().Show(1, 1, 1);
    // Just the size of this list is used, as the number of reports expected, so it must keep one
    // entry for each call below.
    const std::vector<std::string> calls = {"Show 99", "Show 5", "Activate 99", "Deactivate 5", "Hide 99"};
    registry().Show(99, 1, 1);
    registry().Show(5, 2, 1);
    registry().Activate(99, 1);
    registry().Deactivate(5);
    registry().Hide(99);
    EXPECT_EQ(errors.Count(kNotFound), calls.size());
    EXPECT_EQ(registry().GetFirstSlot(), P(1));
    EXPECT_EQ(registry().GetSecondSlot(), nullptr);
    EXPECT_EQ(P(1)->GetState(), StandGraphic::kAppearing);

    errors.Clear();
    // A refused code or place must stop the call before it touches anything: place 2 would have
    // moved portrait 1 to the left and into the second slot.
    registry().Show(1, 2, 61);
    registry().Show(1, 6, 1);  // no such place
    registry().Activate(1, -1);
    EXPECT_EQ(registry().GetFirstSlot(), P(1));
    EXPECT_EQ(registry().GetSecondSlot(), nullptr);
    EXPECT_EQ(P(1)->GetPosition(), kovolib::Vec3(200.0f, -300.0f, 0.0f));
    EXPECT_TRUE(errors.reports().empty()) << "refused face codes are logged, not shown";
    EXPECT_NE(kovolib::SystemLog::Instance().Text().find("face code 61"), std::string::npos);
}

TEST_F(RegistryTest, ASpellCardPortraitRisesAndRemovesItselfOnItsUpdate129) {
    registry().Register(13);  // the battle registers its characters without portraits
    // Show makes the spell-card portrait on demand for a registered id, so the pool has to be
    // reserved before it.
    registry().ReservePool();
    registry().Show(13, 5, 0);
    StandGraphic* p = P(13);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetState(), StandGraphic::kRisingLeft);
    EXPECT_EQ(p->GetSide(), 0);
    EXPECT_NE(p->GetFlags() & kovolib::kFlagPostPass, 0u);
    EXPECT_EQ(p->GetPosition(), kovolib::Vec3(-200.0f, -400.0f, 0.0f));
    Frames(28);
    EXPECT_EQ(p->GetAlpha(), 0.9f);
    Frames(100);
    EXPECT_EQ(P(13), p);
    // The portrait rises one unit an update: after 28 + 100 updates it stands at -400 + 128 =
    // -272.
    EXPECT_EQ(p->GetPosition().y, -272.0f);
    Frames(1);
    // Update 129 removes the portrait but keeps the id registered, so the same character can be
    // shown again.
    EXPECT_EQ(P(13), nullptr);
    EXPECT_TRUE(registry().IsRegistered(13));
    Frames(1);  // back in its pool
    registry().Show(13, 4, 0);  // the next spell card gets a new one
    ASSERT_NE(P(13), nullptr);
    EXPECT_EQ(P(13)->GetState(), StandGraphic::kRisingRight);
}

TEST_F(RegistryTest, PendingIdsComeAndGoWithoutTouchingTheEventsOnes) {
    Cast({1});
    registry().ClearPending();
    registry().AddPending(1);   // already there: not the battle's
    registry().AddPending(13);
    registry().AddPending(18);
    // Id 1 was registered by the event, so it is not listed as pending, and RemovePending will
    // leave it and its portrait alone.
    EXPECT_EQ(registry().Pending(), (std::vector<int32_t>{13, 18}));
    EXPECT_EQ(registry().Count(), 3u);
    registry().RemovePending();
    EXPECT_TRUE(registry().Pending().empty());
    EXPECT_TRUE(registry().IsRegistered(1));
    EXPECT_FALSE(registry().IsRegistered(13));
    EXPECT_NE(P(1), nullptr);
    // Clear, unlike RemovePending, takes the event's ids and their portraits too.
    registry().Clear();
    EXPECT_EQ(registry().Count(), 0u);
    EXPECT_EQ(P(1), nullptr);
}

TEST_F(RegistryTest, APortraitThatLeftTheSceneIsNotFound) {
    Cast({1});
    registry().Show(1, 1, 1);
    // The scene is cleared without telling the registry, which still holds the id and the slot;
    // both lookups must give null, not a pointer to the dead portrait.
    objects().ClearScene();
    EXPECT_EQ(P(1), nullptr);
    EXPECT_EQ(registry().GetFirstSlot(), nullptr);
    registry().Hide(1);
    EXPECT_EQ(errors.Count(kNotFound), 1u);
}

}  // namespace
