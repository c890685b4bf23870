/*
 * Compares the current stage number with the last hint stage on each enable, and switches the hint
 * on or off to match.
 */
#include "game/ui/UITutorialStarter.h"

#include "engine/core/Entik.h"
#include "game/data/PlayingDataManager.h"

namespace App::Core {

void UITutorialStarter::Reflect(engine::Reflector& r) {
    r("_mTutorial", _mTutorial);
    r("LastStageNo", LastStageNo);
    r("Type", Type);
}

void UITutorialStarter::OnEnable() {
    if (!_mTutorial) return;
    // With LastStageNo 2, stage 2 still shows the hint and stage 3 hides it.
    bool show = PlayingDataManager::I()->StageNo() <= LastStageNo;
    _mTutorial->entik()->SetActive(show);
    if (!show) return;
    _mTutorial->Setup(Type);
    _mTutorial->Appeal();
}

}  // namespace App::Core
