/*
 * Runs the ending as a chain of phases that is passed through twice, with part_ telling the passes
 * apart: fade in, show, fade out, first for the staff roll and then for the closing messages.
 * Update counts frame_ and runs the current phase, while Draw looks only at part_, the roll
 * entries and the message state. The quads sit in a shared static store, which LoadResources must
 * fill before Init builds the roll from it.
 */
#include "game/ending/EndingObject.h"

#include "engine/scene/ObjectManager.h"
#include "engine/scene/SceneManager.h"
#include "game/object/Fade.h"
#include "game/object/SceneFadeSteps.h"
#include "game/object/SimpleCameras.h"
#include "game/SystemHub.h"
#include "game/widget/WidgetDraw.h"

namespace palvo::ending {
namespace {

struct EndingPictures {
    kovolib::TEX_ID black = 0, staff = 0, messages = 0;
    kovolib::MDL_ID blackQuad = kovolib::kNoModel;
    kovolib::MDL_ID headings[EndingObject::kHeadingStrips] = {};
    kovolib::MDL_ID names[EndingObject::kNameStrips] = {};
    kovolib::MDL_ID messageQuads[EndingObject::kMessageStrips] = {};
};

EndingPictures& Pictures() {
    static EndingPictures pictures;
    return pictures;
}

// The sections below the first, each a heading strip and its name strips (a name may serve several).
struct Section {
    int32_t heading;
    std::vector<int32_t> names;
};
// Headings start at 3 because BuildRoll places strips 0 to 2 itself. The numbers index the quad
// arrays, so they must stay below kHeadingStrips and kNameStrips.
const Section kSections[] = {
    {3, {0}}, {4, {1, 2}}, {5, {1}}, {6, {3}}, {7, {1}}, {8, {4, 5, 8, 6}}, {9, {7, 8, 9}}, {10, {2}},
    {11, {10, 11}}, {12, {15, 12, 13, 14}},
};

constexpr float kHeadingX = -100.0f;
constexpr float kNameX = -80.0f;
constexpr float kLineGap = 35.0f;
constexpr float kSectionGap = 80.0f;

}  // namespace

void EndingObject::LoadResources() {
    kovolib::TextureManager& textures = kovolib::TextureManager::Instance();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    EndingPictures& p = Pictures();
    p.black = textures.Load("data/system/fade.bmp");
    p.blackQuad = renderer.CreateModel2D(400.0f, 300.0f, 0.0f, 0.75f, 0.0f, 1.0f);
    p.staff = textures.Load("data/ending/staff.bmp");
    // The staff sheet is cut into sixteenths, headings from the half 0 to 0.5 and names from the
    // other. Strip 2 covers 2/16 to 3/16, that is 0.125 to 0.1875.
    for (int32_t i = 0; i < kHeadingStrips; ++i)
        p.headings[i] = renderer.CreateModel2D(128.0f, 16.0f, static_cast<float>(i) / 16.0f,
                                               static_cast<float>(i + 1) / 16.0f, 0.0f, 0.5f);
    for (int32_t i = 0; i < kNameStrips; ++i)
        p.names[i] = renderer.CreateModel2D(128.0f, 16.0f, static_cast<float>(i) / 16.0f,
                                            static_cast<float>(i + 1) / 16.0f, 0.5f, 1.0f);
    p.messages = textures.Load("data/ending/lastmessage.bmp");
    for (int32_t i = 0; i < kMessageStrips; ++i)
        p.messageQuads[i] = renderer.CreateModel2D(256.0f, 64.0f, static_cast<float>(i) / 4.0f,
                                                   static_cast<float>(i + 1) / 4.0f, 0.0f, 1.0f);
}

// y runs downward from -400, and each line takes the value after its step: the title's lines stand
// at -435 and -470, the next heading at -550 and its name at -585. The entries hold copies of the
// quad ids, so quads loaded later would not reach a roll already built.
std::vector<EndingObject::RollEntry> EndingObject::BuildRoll() {
    const EndingPictures& p = Pictures();
    std::vector<RollEntry> roll;
    auto heading = [&](int32_t strip, float x, float y) {
        roll.push_back({p.headings[strip], kovolib::Vec3(x, y, 0.0f), strip});
    };
    auto name = [&](int32_t strip, float y) {
        roll.push_back({p.names[strip], kovolib::Vec3(kNameX, y, 0.0f), kHeadingStrips + strip});
    };
    // The title block: the first heading, with the next two headings standing as its lines.
    float y = -400.0f;
    heading(0, kHeadingX, y);
    heading(1, kNameX, y -= kLineGap);
    heading(2, kNameX, y -= kLineGap);
    for (const Section& section : kSections) {
        heading(section.heading, kHeadingX, y -= kSectionGap);
        for (int32_t n : section.names) name(n, y -= kLineGap);
    }
    return roll;
}

// The level codes both the stage and the fade: 0.25 gives 0.25 and 1.1 gives 1; on the way out 3
// gives 1, 2.5 gives 0.5 and 2 gives 0.
float EndingObject::MessageOpacity(float level) {
    if (level < 1.0f) return level;
    if (level < 2.0f) return 1.0f;
    return level - 2.0f;
}

void EndingObject::Init() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<EndingCamera>(1);
    objects.Create<EndingCamera>(this);
    part_ = 0;
    messageIndex_ = 0;
    messageLevel_ = 0.0f;
    SetPhase(&EndingObject::WaitFadeIn);
    rollEntries_ = BuildRoll();
    objects.SetFreezeFrames(60);
}

void EndingObject::Update() {
    ++frame_;
    RunPhase();
}

bool EndingObject::InStaffRoll() const { return phase_.Is(&EndingObject::StaffRoll); }

bool EndingObject::InLastMessages() const { return phase_.Is(&EndingObject::LastMessages); }

void EndingObject::WaitFadeIn() {
    if (!SceneFadeFinished(*this)) return;
    // Both passes come through here; the music is started in the first one only and not again for
    // the messages.
    if (part_ == 0) {
        SetPhase(&EndingObject::StaffRoll);
        SystemHub::Instance().PlayBgmEx(kEndingMusic, false, 60, 60);
    } else {
        SetPhase(&EndingObject::LastMessages);
    }
}

void EndingObject::StaffRoll() {
    for (RollEntry& entry : rollEntries_) entry.position.y += kRollSpeed;
    // 3900 steps of 0.6 lift the strips by 2340, so the last name, starting at -1970, ends near
    // 370. The strips stand still once AfterFadeOut takes over.
    if (frame_ > kRollFrames) {
        StartSceneFade(*this, Fade::kCover, 30);
        SetPhase(&EndingObject::AfterFadeOut);
    }
}

void EndingObject::LastMessages() {
    if (messageLevel_ < 1.0f) {
        messageLevel_ += kMessageStep;
        if (messageLevel_ > 1.0f) {
            // 1.1 lies clear of both the rising and the falling branch. frame_ restarts with it,
            // so that the 180 frames of display count from full opacity and not from the start of
            // the rise.
            messageLevel_ = 1.1f;
            frame_ = 0;
        }
    } else if (messageLevel_ >= 2.0f) {
        messageLevel_ -= kMessageStep;
        if (messageLevel_ < 2.0f) {
            messageLevel_ = 0.0f;
            ++messageIndex_;
        }
    } else if (frame_ >= kMessageShown) {
        // Level 3 starts the fall. After the last message no phase lowers it further, so that
        // message keeps full opacity while the fade covers the screen.
        messageLevel_ = 3.0f;
        if (messageIndex_ == 2) {
            // The third message stays; the fourth fades in beside it.
            messageIndex_ = 3;
            messageLevel_ = 0.0f;
        } else if (messageIndex_ >= 3) {
            StartSceneFade(*this, Fade::kCover, 120);
            SetPhase(&EndingObject::AfterFadeOut);
        }
    }
}

void EndingObject::AfterFadeOut() {
    if (!SceneFadeFinished(*this)) return;
    if (part_ == 0) {
        StartSceneFade(*this, Fade::kUncover, 60);
        SetPhase(&EndingObject::WaitFadeIn);
        // Switched only after the fade has covered the screen, so Draw's change from roll to
        // messages is not seen.
        part_ = 1;
    } else {
        kovolib::SceneManager::Instance().SetNextScene(kSceneTitle);
        // Idle keeps the scene change from being requested again on later updates.
        SetPhase(&EndingObject::Idle);
    }
}

void EndingObject::Draw() {
    const EndingPictures& p = Pictures();
    kovolib::RenderManager& renderer = kovolib::RenderManager::Instance();
    DrawWidgetQuad(p.black, p.blackQuad, kovolib::Vec3(0.0f, 0.0f, 0.0f));
    if (part_ == 0) {
        for (const RollEntry& entry : rollEntries_) DrawWidgetQuad(p.staff, entry.model, entry.position);
        return;
    }
    SetWidgetTexture(p.messages);
    const float opacity = MessageOpacity(messageLevel_);
    if (messageIndex_ <= 2) {
        renderer.SetWorld2D(kovolib::Matrix::Identity());
        renderer.DrawModelAlpha(p.messageQuads[messageIndex_], opacity);
    } else if (messageIndex_ == 3) {
        renderer.SetWorld2D(kovolib::Matrix::Identity());
        // The third message is drawn at a fixed 1, since messageLevel_ now belongs to the fourth.
        renderer.DrawModelAlpha(p.messageQuads[2], 1.0f);
        renderer.SetWorld2D(kovolib::MatrixTranslation(400.0f, -280.0f, 0.0f));
        renderer.DrawModelAlpha(p.messageQuads[3], opacity);
    }
}

}  // namespace palvo::ending
