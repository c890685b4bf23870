#pragma once
// A loaded scene: a named set of root entiks. Held through Ref<Scene>, which reads null once
// the scene has been unloaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Entik;

class Scene : public Object {
public:
    explicit Scene(std::string name);
    ~Scene() override;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return isLoaded_; }
    int handle() const { return GetInstanceID(); }
    size_t rootCount() const { return roots_.size(); }
    std::vector<Entik*> GetRootEntiks() const;

private:
    friend class Runtime;
    friend class Entik;
    friend class Transform;
    friend class SceneManager;
    friend void DontDestroyOnLoad(Entik*);

    std::unique_ptr<Entik> TakeRoot(Entik* root);
    void AdoptRoot(std::unique_ptr<Entik> root);

    std::string name_;
    bool isLoaded_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<Entik>> roots_;
};

}  // namespace engine
