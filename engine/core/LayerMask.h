#pragma once
// The project's layer table: 32 named layers; masks are bit sets of layer indices.
#include <array>
#include <initializer_list>
#include <string>

namespace engine {

struct LayerTable {
    std::array<std::string, 32> names{};
    LayerTable();
};

class LayerMask {
public:
    // -1 when no layer has this name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<const char*> names);
    // Names a layer in the current runtime's table (project settings do this at boot).
    static void SetLayerName(int layer, std::string name);
    static constexpr int Everything = -1;
};

}  // namespace engine
