#include "game/SceneSteps.h"

#include "engine/assets/ArchiveManager.h"
#include "engine/render/LoadingScreen.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextureManager.h"
#include "engine/scene/CollisionList.h"
#include "engine/scene/ObjectConstants.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FontManager.h"
#include "game/data/SaveData.h"
#include "game/GameArchives.h"
#include "game/object/GameObjectKeys.h"
#include "game/SystemHub.h"

namespace palvo {
namespace {

kovolib::IEffectPlayer& Effects() { return kovolib::ObjectManager::Instance().GetEffectPlayer(); }

bool ProgramEnding() { return kovolib::SceneManager::Instance().GetNextScene() == kovolib::kSceneQuit; }

// The start of every End: the loading screen covers the release and the next scene's loading, unless the
// program is ending. Then the scene's objects, pools, fonts, models and effects go.
void ReleaseSceneObjects() {
    if (!ProgramEnding()) kovolib::LoadingScreen::Start();
    kovolib::FontManager::Instance().ReleaseAll();
    kovolib::ObjectManager::Instance().ClearScene();
    kovolib::RenderManager::Instance().ReleaseModels();
}

void ResetMasks() {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.ClearUpdateMask();
    objects.ResetDrawMask();
    Effects().ClearMask();
    Effects().ResetDrawMask();
}

}  // namespace

void BeginSceneStart(const SceneSetup& setup) {
    kovolib::LoadingScreen::Start();
    if (setup.archive) LoadGameArchive(setup.archive, setup.archiveSlot);
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reset();
    objects.AddUpdateMask(setup.updateMask);
    objects.AddDrawMask(kSceneDrawMask);
    if (setup.effectMasks) {
        Effects().SetMask(setup.updateMask);
        Effects().SetMask2(kSceneDrawMask);
    }
    if (setup.collision) kovolib::CollisionList::Instance().Reset();
    if (setup.resetTextures) kovolib::TextureManager::Instance().Reset(SystemHub::Instance().GetDevice());
    kovolib::RenderManager::Instance().ResetState();
    kovolib::FontManager::Instance().Init(nullptr);
    if (setup.rescanSaves) {
        SaveData::Instance().FreeAll();
        SaveData::Instance().ScanFiles();
    }
}

Fade* CreateSceneFade(const SceneSetup& setup) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    // Room for the scene's fade, a field's area fades, an event's fade and the one a FADE command replaces: a
    // killed fade keeps its place until the next update removes it, and an event that starts on arriving in an
    // area makes its first fade while the arrival's fade still runs and the cover before it is being removed.
    objects.Reserve<Fade>(kSceneFadePool);
    Fade* fade = objects.Create<Fade>(nullptr);
    if (!fade) kovolib::SystemLog::Instance().Printf("###Error::%s::Start no fade", setup.name);
    return fade;
}

void FinishSceneStart(PhaseObjectBase* root, Fade* fade) {
    if (root) root->SetFade(fade);
    kovolib::LoadingScreen::Stop();
}

bool UpdateScene(const SceneSetup& setup) {
    kovolib::ObjectManager::Instance().Update();
    if (setup.collision) kovolib::CollisionList::Instance().Update();
    return !ProgramEnding();
}

bool DrawScene() {
    // A held frame (the field frozen under the shop) shows its kept picture in place of the main pass.
    return kovolib::RenderManager::Instance().DrawFrame();
}

void EndSceneReleasingTexturesAndArchive() {
    ReleaseSceneObjects();
    kovolib::TextureManager::Instance().ReleaseAll();
    SaveData::Instance().TakeReleaseTexturesFlag();
    // The caption objects went with the scene's objects; the record must not keep them.
    SystemHub::Instance().ClearCaptions();
    ResetMasks();
    kovolib::ArchiveManager::Instance().Unload(kModeArchiveSlot);
}

void EndSceneReleasingFlaggedTextures() {
    ReleaseSceneObjects();
    // Between field and battle the textures stay; they go only when the field has moved to another place.
    if (SaveData::Instance().TakeReleaseTexturesFlag()) kovolib::TextureManager::Instance().ReleaseAll();
    SystemHub::Instance().ClearCaptions();
    ResetMasks();
}

void EndSceneReleasingTextures() {
    ReleaseSceneObjects();
    kovolib::TextureManager::Instance().ReleaseAll();
    // As in every end: the caption objects are gone. The masks are set afresh by the next start.
    SystemHub::Instance().ClearCaptions();
}

}  // namespace palvo
