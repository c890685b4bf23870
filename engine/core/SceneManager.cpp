/*
 * Forwards scene calls to the current Runtime, which holds the scenes and takes the load and
 * unload requests. The lookups walk the runtime's scene list and see only scenes marked loaded.
 * DontDestroyOnLoad works directly instead, moving ownership of a root from one scene to another.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Entik.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Runtime& RT() { return Runtime::Current(); }
}  // namespace

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return RT().RequestLoad(name, mode, nullptr, false);
}

// The operation is made here and shared with the request, so the caller gets a non-null one even
// if RequestLoad returns false.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    RT().RequestLoad(name, mode, op, true);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) { return RT().RequestUnload(scene); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return RT().RequestUnload(GetSceneByName(name));
}

Scene* SceneManager::CreateScene(const std::string& name) { return RT().CreateScene(name); }

Scene* SceneManager::GetActiveScene() { return RT().activeScene(); }
bool SceneManager::SetActiveScene(Scene* scene) { return RT().SetActiveScene(scene); }

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : RT().scenes())
        if (s->isLoaded()) ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) {
    int n = 0;
    // The counter advances on loaded scenes only: with A loaded, B not and C loaded, index 1 gives
    // C.
    for (auto& s : RT().scenes())
        if (s->isLoaded() && n++ == index) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : RT().scenes())
        if (s->isLoaded() && s->name() == name) return s.get();
    return nullptr;
}

bool SceneManager::SceneExists(const std::string& name) {
    auto& src = RT().sceneSource();
    // Calling an empty std::function throws, so it is tested first; with no source installed, no
    // scene exists.
    return src.exists && src.exists(name);
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return RT().sceneLoaded(); }
Event<Scene*>& SceneManager::sceneUnloaded() { return RT().sceneUnloaded(); }
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return RT().activeSceneChanged(); }

void SceneManager::SetSceneSource(SceneSource source) { RT().sceneSource() = std::move(source); }

void DontDestroyOnLoad(Entik* entik) {
    if (!entik || !entik->IsInWorld()) return;
    Transform* root = entik->transform()->root();
    if (root != entik->transform())
        Log::Warning("DontDestroyOnLoad: '" + entik->name() + "' is not a root; keeping its root '" +
                     root->entik()->name() + "'");
    Entik* rootEntik = root->entik();
    Scene* from = rootEntik->scene();
    Scene* to = RT().dontDestroyScene();
    // Without this return the root would be taken out and put back at the end of the same list.
    if (from == to) return;
    to->AdoptRoot(from->TakeRoot(rootEntik));
}

}  // namespace engine
