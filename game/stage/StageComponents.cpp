/*
 * Makes the stage's component types known to the engine in one call, and its one animation state
 * behaviour along with them. Each type is named as a template argument, so its header has to be
 * included above, and a new stage component needs both an include and a line in the list.
 */
#include "game/stage/StageComponents.h"

#include "engine/animation/StateMachineBehaviourRegistry.h"
#include "game/stage/Ball.h"
#include "game/stage/BallBody.h"
#include "game/stage/BallEye.h"
#include "game/stage/BallEyeIdleCycleSetter.h"
#include "game/stage/BallEyelid.h"
#include "game/stage/Bomb.h"
#include "game/stage/BtnResetAppear.h"
#include "game/stage/Charred.h"
#include "game/stage/DependsOn.h"
#include "game/stage/DrawPoint.h"
#include "game/stage/RefusedMark.h"
#include "game/stage/StrokePauseMarker.h"
#include "game/stage/EmissionEffect.h"
#include "game/stage/GameController.h"
#include "game/stage/Line.h"
#include "game/stage/MoveAlongPositionsController.h"
#include "game/stage/MoveRigidbodyAlongPositionsController.h"
#include "game/stage/MultipleTransformController.h"
#include "game/stage/Needle.h"
#include "game/stage/NumberLabel.h"
#include "game/stage/QzColliderDimensionConverter.h"
#include "game/stage/RigidbodyPivot.h"
#include "game/stage/RotationController.h"
#include "game/stage/Stage.h"
#include "game/stage/StageCreator.h"
#include "game/stage/StagePartStarter.h"

namespace App::Vorro {

// Components go into the registry the caller passes in, which must outlive only this call as far
// as this function is concerned, since no reference to it is kept here. Types from other
// namespaces are written with their qualifier.
void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<Line>();
    registry.Register<Ball>();
    registry.Register<BallBody>();
    registry.Register<BallEye>();
    registry.Register<BallEyelid>();
    registry.Register<App::Core::Charred>();
    registry.Register<Needle>();
    registry.Register<Bomb>();
    registry.Register<App::Core::EmissionEffect>();
    registry.Register<NumberLabel>();
    registry.Register<DrawPoint>();
    registry.Register<RefusedMark>();
    registry.Register<StrokePauseMarker>();
    registry.Register<Stage>();
    registry.Register<StageCreator>();
    registry.Register<GameController>();
    registry.Register<App::Core::MoveAlongPositionsController>();
    registry.Register<App::Core::MoveRigidbodyAlongPositionsController>();
    registry.Register<App::Core::RotationController>();
    registry.Register<App::Core::RigidbodyPivot>();
    registry.Register<App::Core::DependsOn>();
    registry.Register<ZoLib::MultipleTransformController>();
    registry.Register<QzColliderDimensionConverter>();
    registry.Register<BtnResetAppear>();
    registry.Register<StagePartStarter>();
    // A state machine behaviour is not a component, so it goes to the shared registry reached
    // through `Get()`; passing a different component registry does not change where this one
    // lands.
    engine::StateMachineBehaviourRegistry::Get().Register<BallEyeIdleCycleSetter>();
}

}  // namespace App::Vorro
