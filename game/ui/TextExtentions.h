#pragma once
// Makes a label count from one number to another (the coin counter, result screens), and
// shortens big numbers with a unit ("1.5K", "2.3M").
#include <string>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

class TextExtentions {
public:
    // Plain label, integers, from the number it shows now; always 0.2 s.
    static void NumberAnimation(engine::Text* label, float duration, int to, const std::string& suffix);
    static void NumberAnimation(engine::Text* label, float duration, int from, int to, const std::string& suffix);
    // Rich label, floats shown through `format` ("F1": one decimal), from the number it shows
    // now (prefix and suffix removed); always 0.2 s.
    static void NumberAnimation(engine::RichText* label, float duration, float to, const std::string& format,
                                const std::string& prefix, const std::string& suffix);
    static void NumberAnimation(engine::RichText* label, float duration, float from, float to,
                                const std::string& format, const std::string& prefix, const std::string& suffix);
    // Rich label, integers, from its whole current text read as a number; always 0.2 s.
    static void NumberAnimation(engine::RichText* label, float duration, int to, const std::string& prefix,
                                const std::string& suffix);
    static void NumberAnimation(engine::RichText* label, float duration, int from, int to, const std::string& prefix,
                                const std::string& suffix);
    static void NumberAnimationWithUnit(engine::RichText* label, float duration, int from, int to);

    // 999 -> "999", 1500 -> "1.5K", 2000 -> "2K", 2340000 -> "2.3M".
    static std::string AppendUnit(int number);

    // How the helpers read and show numbers (exposed for the tests).
    static int ParseInt(const std::string& text);
    static double ParseFloat(const std::string& text);
    static std::string FormatFloat(float value, const std::string& format);
    // The value formatted with `format`, read back and written in its shortest form.
    static std::string ShownFloat(float value, const std::string& format);
};
