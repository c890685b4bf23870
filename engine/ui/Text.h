#pragma once
// A plain label: its text is shown as written (line breaks honoured, no markup).
#include "engine/ui/TextBase.h"

namespace engine {

class Text final : public TextBase {
    VORRO_COMPONENT(Text)

protected:
    std::vector<TextSpan> Spans(std::vector<std::string>* linkIds) const override;
};

}  // namespace engine
