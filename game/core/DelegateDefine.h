#pragma once
// The shared callback types of the DelegateOn... fields: multicast, no result; listeners add
// themselves with +=, and the owner invokes only when one is set (`if (DelegateOnClear) ...`).
#include "engine/core/Entik.h"
#include "engine/core/Event.h"

namespace App::Core {

struct DelegateDefine {
    using Delegate = engine::Event<>;
    using DelegateWithBool = engine::Event<bool>;
    using DelegateWithEntik = engine::Event<engine::Entik*>;
};

}  // namespace App::Core
