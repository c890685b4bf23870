#pragma once
// The in-memory playing data every game on the shared library has: first launch, logo, stage
// number, continue. Nothing here is saved.
#include "game/core/Singleton.h"

namespace ZoLib {

template <class T>
class AbstractPlayingDataManager : public Singleton<T> {
public:
    bool IsFirstLaunch() const { return _mIsFirstLaunch; }
    void set_IsFirstLaunch(bool value) { _mIsFirstLaunch = value; }
    bool NeedShowLogo() const { return _mNeedShowLogo; }
    void set_NeedShowLogo(bool value) { _mNeedShowLogo = value; }
    // Counted from 1 once the splash scene has chosen the stage.
    int StageNo() const { return _mStageNo; }
    bool CanUseContinue() const { return _mCanUseContinue; }

protected:
    bool _mIsFirstLaunch = false;
    bool _mNeedShowLogo = true;
    int _mStageNo = 0;
    bool _mCanUseContinue = true;
};

}  // namespace ZoLib
