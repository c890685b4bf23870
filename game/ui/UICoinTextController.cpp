#include "game/ui/UICoinTextController.h"

#include <string>

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/ui/TextExtentions.h"

namespace App::Core {

void UICoinTextController::Awake() {
    _mText = GetComponent<engine::RichText>();
    if (!_mText) {
        engine::Log::Error("UICoinTextController: '" + entik()->name() + "' has no RichText label");
        return;
    }
    _mText->set_text(std::to_string(UserDataHelper::GetHasCoin()));
    PlayingDataManager::I()
        ->CoinDrawStatus()
        .Subscribe([this](PlayingDataManager::kCoinDrawStatus status) {
            if (!_mText) return;
            using kCoinDrawStatus = PlayingDataManager::kCoinDrawStatus;
            bool afterCount = _mCounting && status == kCoinDrawStatus::None;
            _mCounting = false;
            // The reset that follows every request would jump a running count to its end for a
            // frame; the count ends on the balance by itself.
            if (afterCount) return;
            int coin = UserDataHelper::GetHasCoin();
            if (status == kCoinDrawStatus::UpdateWithAnimation && _mText->entik()->activeInHierarchy()) {
                TextExtentions::NumberAnimation(_mText.get(), 0.2f, coin, "", "");
                _mCounting = true;
            } else {
                _mText->set_text(std::to_string(coin));
            }
        })
        .AddTo(this);
}

}  // namespace App::Core
