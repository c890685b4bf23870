#pragma once
// A data world with a scripted settings server and helpers to place the game's managers.
#include "engine/core/Entik.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/data/RemoteSettingsManager.h"
#include "platform/remoteconfig/RemoteConfigService.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/platform/ScriptedServer.h"

namespace vorro_test {

struct ManagersWorld : DataWorld {
    ManagersWorld() { PointServicesAtServer(); }
    // The runtime goes before the server, so the server does not wait out open connections.
    ~ManagersWorld() { runtime.reset(); }

    void Relaunch() {
        Restart();
        PointServicesAtServer();
    }

    template <class T> T* AddManager(const std::string& name) {
        if (!engine::SceneManager::GetActiveScene()) engine::SceneManager::CreateScene("Root");
        return engine::Entik::Create(name)->AddComponent<T>();
    }

    // Sets up the remote settings with a server answer and waits until they have loaded.
    App::Core::RemoteSettingsManager* LoadRemoteSettings(const std::string& body) {
        server.On("/remote-settings", {200, body});
        auto* settings = AddManager<App::Core::RemoteSettingsManager>("RemoteSettings");
        settings->Setup();
        RunFramesUntil(rt(), [&] { return settings->Loaded(); });
        return settings;
    }

    ScriptedServer server;

private:
    void PointServicesAtServer() {
        vorro_platform::RemoteConfigService::Current().set_settingsUrl(server.Url("/remote-settings"));
    }
};

}  // namespace vorro_test
