#include "game/GameScenes.h"

#include "engine/scene/ObjectKinds.h"
#include "engine/scene/Scene.h"
#include "game/action/ActionScene.h"
#include "game/atlas/MapScene.h"
#include "game/battle/BattleScene.h"
#include "game/ending/EndingScene.h"
#include "game/skate/SkateScene.h"
#include "game/skate/SkateTitleScene.h"
#include "game/title/TitleScene.h"

namespace palvo {

void RegisterGameScenes() {
    kovolib::SceneRegistry& registry = kovolib::SceneRegistry::Instance();
    registry.Register<title::Title>(kovolib::kSceneTitle);
    registry.Register<atlas::Map>(kovolib::kSceneMap);
    registry.Register<action::Action>(kovolib::kSceneField);
    registry.Register<battle::Battle>(kovolib::kSceneBattle);
    registry.Register<skate::Title>(kovolib::kSceneSkateTitle);
    registry.Register<skate::Skate>(kovolib::kSceneSkate);
    registry.Register<ending::Ending>(kovolib::kSceneEnding);
}

}  // namespace palvo
