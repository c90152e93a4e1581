/*
 * Ties each scene class to the number by which the scene manager is asked for it.
 * PalvoGame::Initialize runs this before it starts the title scene, which has to be registered by
 * then.
 */
#include "game/GameScenes.h"

#include "engine/scene/Scene.h"
#include "game/action/ActionScene.h"
#include "game/atlas/MapScene.h"
#include "game/battle/BattleScene.h"
#include "game/ending/EndingScene.h"
#include "game/object/GameObjectKeys.h"
#include "game/skate/SkateScene.h"
#include "game/skate/SkateTitleScene.h"
#include "game/title/TitleScene.h"

namespace palvo {

void RegisterGameScenes() {
    kovolib::SceneRegistry& registry = kovolib::SceneRegistry::Instance();
    registry.Register<title::Title>(kSceneTitle);
    registry.Register<atlas::Map>(kSceneMap);
    registry.Register<action::Action>(kSceneField);
    registry.Register<battle::Battle>(kSceneBattle);
    // Two classes are named Title; the namespace keeps the skating one apart from the game's own.
    registry.Register<skate::Title>(kSceneSkateTitle);
    registry.Register<skate::Skate>(kSceneSkate);
    registry.Register<ending::Ending>(kSceneEnding);
}

}  // namespace palvo
