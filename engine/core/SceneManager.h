#pragma once
// Scene loading by name. Names are looked up in the asset registry; an unknown name logs an
// error and loads nothing.
//
// - LoadScene (single): at the end of this frame every scene but the never-unloaded one is
//   unloaded and the named scene is built; its objects first update on the next frame.
// - LoadSceneAsync / UnloadSceneAsync: complete at the end of the next frame.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    bool failed = false;
    Event<> completed;
};

// Where scenes come from: the asset layer installs one (JSON scene files).
struct SceneSource {
    std::function<bool(const std::string& name)> exists;
    // Builds the named scene's entiks into `scene`; false when it could not be read at all.
    std::function<bool(const std::string& name, Scene& scene)> build;
};

class SceneManager {
public:
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    // An empty scene, loaded at once (tools and tests build scenes by hand).
    static Scene* CreateScene(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // Loaded scenes, the never-unloaded one excluded.
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static bool SceneExists(const std::string& name);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
    static Event<Scene*, Scene*>& activeSceneChanged();

    static void SetSceneSource(SceneSource source);
};

// Moves a root entik into the scene that is never unloaded.
void DontDestroyOnLoad(class Entik* entik);

}  // namespace engine
