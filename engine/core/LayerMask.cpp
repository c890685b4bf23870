/*
 * Translates between layer names and indices using the current Runtime's table, and combines names
 * into bit masks.
 */
#include "engine/core/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

LayerTable::LayerTable() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

// Unnamed slots hold empty strings, so an empty name is refused rather than matched to one; with
// duplicates the lowest index wins.
int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    auto& names = Runtime::Current().layers().names;
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Runtime::Current().layers().names[layer];
}

// Unknown names add no bit. With the default table, Water (4) and UI (5) give 16 + 32 = 48.
int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Log::Error("LayerMask: layer index " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    Runtime::Current().layers().names[layer] = std::move(name);
}

}  // namespace engine
