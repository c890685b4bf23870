#pragma once
// The text of a resource file (JSON configuration, skin data...), loaded by name.
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text = {}) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace engine
