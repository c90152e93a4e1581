#pragma once
// The steps the seven game scenes share. A scene's Start is BeginSceneStart, its root and fade
// (CreateSceneRoot, CreateSceneFade), its own fade start, then FinishSceneStart; its Update, Draw and End are
// one call each. What the scenes differ in is the SceneSetup of each and the End form they use.
#include <cstdint>

#include "engine/base/SystemLog.h"
#include "engine/scene/ObjectManager.h"
#include "game/object/Fade.h"
#include "game/object/PhaseObjectBase.h"

namespace palvo {

struct SceneSetup {
    const char* name;        // for log lines
    const char* archive;     // the mode's archive, loaded by Start; null for none
    int archiveSlot;
    uint32_t updateMask;     // object groups not updated in this scene (also the effect update mask)
    bool effectMasks;        // the effect masks are set (every scene but the two skating ones)
    bool collision;          // the collision list is reset at the start and run every frame
    bool resetTextures;      // the textures are released at the start
    bool rescanSaves;        // the saved games are read again (the title)
};

// The slot of the mode archives of the title, world map and ending, and of the skating archive.
constexpr int kModeArchiveSlot = 10;
constexpr int kSkateArchiveSlot = 12;

// The loading screen, the archive, the object manager and its masks, the effect masks, the collision list,
// the textures, the render state, the fonts and the save list, as the setup asks.
void BeginSceneStart(const SceneSetup& setup);

// The scene's root: a pool of one and the one object, with no owner. Null (logged) when the pool refuses; the
// scene then runs without a root.
template <class Root>
Root* CreateSceneRoot(const SceneSetup& setup) {
    kovolib::ObjectManager& objects = kovolib::ObjectManager::Instance();
    objects.Reserve<Root>(1);
    Root* root = objects.Create<Root>(nullptr);
    if (!root) kovolib::SystemLog::Instance().Printf("###Error::%s::Start no root object", setup.name);
    return root;
}

// The fades a scene may have at once: the scene's own and those its objects and events make.
constexpr uint32_t kSceneFadePool = 4;

// The scene's fade from a pool of kSceneFadePool (the scene's objects take further fades from it); opaque,
// clearing the screen over 60 frames unless the scene starts it otherwise. Null (logged) when the pool refuses.
Fade* CreateSceneFade(const SceneSetup& setup);

// Hands the fade to the root and stops the loading screen.
void FinishSceneStart(PhaseObjectBase* root, Fade* fade);

// The object pass, then the collision pass when the scene has one; false once the program is to end.
bool UpdateScene(const SceneSetup& setup);
// Frame begin, the object draw pass, frame end; false when the frame cannot begin.
bool DrawScene();

// The ends, each named after what it releases besides the scene's objects and captions.
// The textures and the mode archive in slot 10, with the masks reset (title, world map, ending).
void EndSceneReleasingTexturesAndArchive();
// The textures only when the field asked for their release, with the masks reset (field, battle).
void EndSceneReleasingFlaggedTextures();
// The textures; the masks are left to the next start (the skating scenes).
void EndSceneReleasingTextures();

}  // namespace palvo
