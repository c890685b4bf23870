#pragma once
// The runtime's player-data store, opened on first use at
// "<persistentDataPath>/playerprefs.sqlite".
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/storage/PlayerPrefsStore.h"

namespace engine {

class PlayerPrefsModule : public EngineModule {
public:
    static constexpr const char* kFileName = "playerprefs.sqlite";

    PlayerPrefsStore& Store();

private:
    std::unique_ptr<PlayerPrefsStore> store_;
};

}  // namespace engine
