#include "engine/storage/PlayerPrefsModule.h"

#include <filesystem>

#include "engine/core/Application.h"

namespace engine {

PlayerPrefsStore& PlayerPrefsModule::Store() {
    // Opened lazily so a program may choose its data folder before the first read.
    if (!store_)
        store_ = std::make_unique<PlayerPrefsStore>(
            std::filesystem::path(Application::persistentDataPath()) / kFileName);
    return *store_;
}

}  // namespace engine
