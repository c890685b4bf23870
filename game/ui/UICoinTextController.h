#pragma once
// The coin counter: shows the saved coin balance and redraws it, counting up or at once, when
// the playing data asks.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"

namespace App::Core {

class UICoinTextController : public engine::Component {
    VORRO_COMPONENT_NS(UICoinTextController, "App.Core")
public:
    void Awake() override;

private:
    engine::Ref<engine::RichText> _mText;
    bool _mCounting = false;  // the last request started a count
};

}  // namespace App::Core
