#pragma once
// Tag and layer names that the scene files assign and the physics code compares against.
#include <string>

struct InspectorData {
    struct Tag {
        static inline const std::string Ball = "Ball";
        static inline const std::string DeadLine = "DeadLine";
        static inline const std::string Trap = "Trap";
    };
    struct Layer {
        enum class kLayer { Default = 0, Touchable = 1 };
        // The engine's index of the layer named after the value ("Default", "Touchable"),
        // looked up at run time; -1 when the project has no such layer.
        static int Default();
        static int Touchable();
        static int LayerIndex(kLayer layer);
        // 1 shifted left by (the layer's index modulo 32).
        static int GetBitLayer(kLayer layer);
        static int BitTouchable() { return GetBitLayer(kLayer::Touchable); }
    };
};
