/*
 * Moves the stage number, the retry streak and the display requests of the current run. Every
 * stage step clears the streak through CancelRetry, while Retry extends it and NeedShowSkip
 * compares it with the remote threshold.
 */
#include "game/data/PlayingDataManager.h"

#include <algorithm>

#include "game/core/UtilEnum.h"
#include "game/data/RemoteSettingsManager.h"

namespace App::Core {

bool PlayingDataManager::NeedShowSkip() const {
    // Without the remote settings component (never the case in the game) the built-in
    // threshold applies.
    auto* settings = RemoteSettingsManager::I();
    // With the built-in 999, the 999th retry in a row is the first to return true.
    int threshold = settings ? settings->GetShowSkipCount() : RemoteSettingsManager::DefaultValue::ShowSkipCount;
    return _mRetryCount >= threshold;
}

void PlayingDataManager::NextStage() {
    CancelRetry();
    _mStageNo += 1;
}

void PlayingDataManager::PrevStage() {
    CancelRetry();
    _mStageNo = std::max(_mStageNo - 1, 1);
}

void PlayingDataManager::Retry() {
    _mIsRetry = true;
    _mRetryCount += 1;
}

void PlayingDataManager::CancelRetry() {
    _mIsRetry = false;
    _mRetryCount = 0;
}

void PlayingDataManager::RedrawCoinText(bool withAnimation) {
    _mCoinDrawStatus.set_value(withAnimation ? kCoinDrawStatus::UpdateWithAnimation : kCoinDrawStatus::UpdateNoAnimation);
    // Falling back to None makes a second request with the same flag a change of value again.
    _mCoinDrawStatus.set_value(kCoinDrawStatus::None);
}

void PlayingDataManager::ChangeLocation() {
    _mLocationChosen = true;
    int next = static_cast<int>(_mLocation) + 1;
    _mLocation = ZoLib::UtilEnum::Exist<Define::kLocation>(next) ? ZoLib::UtilEnum::Cast<Define::kLocation>(next)
                                                                  : Define::kLocation::Wood;
}

}  // namespace App::Core
