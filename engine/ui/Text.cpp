/*
 * Treats the whole string as literal text and reports no links.
 */
#include "engine/ui/Text.h"

namespace engine {

std::vector<TextSpan> Text::Spans(std::vector<std::string>*) const {
    return RichTextMarkup::Plain(text(), Color::white());
}

}  // namespace engine
