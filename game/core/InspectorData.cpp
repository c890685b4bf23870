#include "game/core/InspectorData.h"

#include "engine/core/LayerMask.h"

int InspectorData::Layer::LayerIndex(kLayer layer) {
    return engine::LayerMask::NameToLayer(layer == kLayer::Default ? "Default" : "Touchable");
}

int InspectorData::Layer::Default() { return LayerIndex(kLayer::Default); }
int InspectorData::Layer::Touchable() { return LayerIndex(kLayer::Touchable); }

int InspectorData::Layer::GetBitLayer(kLayer layer) {
    // C#'s % keeps the sign, and a shift count is taken modulo 32: a missing layer (-1) gives bit 31.
    int shift = LayerIndex(layer) % 32;
    return static_cast<int>(1u << (static_cast<unsigned>(shift) & 31u));
}
