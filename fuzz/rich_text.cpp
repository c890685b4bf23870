// Rich-text markup (dialog texts with colours, sizes and links).
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/ui/RichTextMarkup.h"

VORRO_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string markup = vorro_fuzz::Text(data, size);
    std::vector<std::string> links;
    engine::RichTextMarkup::Parse(markup, engine::Color::white(), &links);
    // The same markup again with no list to collect links into, so the parser's null case meets
    // every input that the collecting case has just met.
    engine::RichTextMarkup::Parse(markup, engine::Color::white(), nullptr);
    engine::RichTextMarkup::StripTags(markup);
    return 0;
}
