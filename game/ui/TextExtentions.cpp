/*
 * Counts labels up or down with coroutines that run on the label itself. The public overloads
 * settle the start value and the text around the number, then RunInt or RunFloat starts CountInt
 * or CountFloat, which show the values in between and finish on the exact target. Overloads
 * without a start value parse the label's current text, taking 0 when it is not a number. No
 * handle is kept, so nothing here stops a count already running on the same label.
 */
#include "game/ui/TextExtentions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace {

// Integer steps: about fifty of them, never a zero step.
engine::Routine CountInt(int from, int to, float duration, std::function<void(int)> show,
                         std::function<void()> finish) {
    // Needs different ends, which RunInt ensures: equal ones would make stepCount 0 and the wait
    // infinite.
    int diff = to - from;
    // From 0 to 125 the step is 2, giving 62 steps; from 0 to 99 it is 1, giving 99; from 10 to 7
    // it is -1, giving 3.
    int step = std::abs(diff) >= 50 ? diff / 50 : (diff > 0 ? 1 : -1);
    int stepCount = diff / step;
    float wait = std::fabs(duration / static_cast<float>(stepCount));
    float start = engine::Time::realtimeSinceStartup();
    int number = from;
    // The wall clock ends the count on time even when frames are slower than the waits.
    while ((step > 0 ? number < to : number > to) && engine::Time::realtimeSinceStartup() - start < duration) {
        show(number);
        if (wait > 0.0f)
            co_await engine::WaitForSeconds{wait};
        else
            co_await engine::NextFrame{};
        number += step;
    }
    // Shows the exact target, which the loop itself never does: 0 to 125 by twos stops after 124,
    // and the clock may end it sooner.
    finish();
}

engine::Routine CountFloat(float from, float to, float duration, std::function<void(float)> show,
                           std::function<void()> finish) {
    // A rise from 0 to 10 steps by 0.2. A fall from 10 to 7.5 shows 10, 9, 8 and then 7.5 from
    // finish.
    float step = (to - from) / 50.0f;
    if (step < 0.0f) step = -1.0f;  // a falling count always steps by one
    float stepCount = (to - from) / step;
    // Equal ends give a step of 0 and a NaN wait, but the loop is then not entered and finish runs
    // at once.
    float wait = std::fabs(duration / stepCount);
    float start = engine::Time::realtimeSinceStartup();
    float number = from;
    while ((step > 0.0f ? number < to : number > to) && engine::Time::realtimeSinceStartup() - start < duration) {
        show(number);
        if (wait > 0.0f && std::isfinite(wait))
            co_await engine::WaitForSeconds{wait};
        else
            co_await engine::NextFrame{};
        number += step;
    }
    finish();
}

template <class Label>
void RunInt(Label* label, float duration, int from, int to, std::function<std::string(int)> text) {
    if (!label) {
        engine::Log::Error("TextExtentions.NumberAnimation: no label given");
        return;
    }
    if (to == from) return;  // nothing to count, and the label keeps its text
    // The label may be destroyed while the count is waiting, so both callbacks test this reference
    // before writing.
    engine::Ref<Label> ref(label);
    // The callbacks are passed by value and so live in the coroutine's frame; references to this
    // function's locals would dangle after the first wait.
    label->StartCoroutine(CountInt(
        from, to, duration, [ref, text](int n) { if (ref) ref->set_text(text(n)); },
        [ref, text, to] { if (ref) ref->set_text(text(to)); }));
}

void RunFloat(engine::RichText* label, float duration, float from, float to, std::string format, std::string prefix,
              std::string suffix) {
    if (!label) {
        engine::Log::Error("TextExtentions.NumberAnimation: no label given");
        return;
    }
    // Unlike RunInt, equal ends are not skipped: the label is still rewritten once in the
    // requested format.
    engine::Ref<engine::RichText> ref(label);
    auto text = [format, prefix, suffix](float v) { return prefix + TextExtentions::ShownFloat(v, format) + suffix; };
    label->StartCoroutine(CountFloat(
        from, to, duration, [ref, text](float v) { if (ref) ref->set_text(text(v)); },
        [ref, text, to] { if (ref) ref->set_text(text(to)); }));
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

int TextExtentions::ParseInt(const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    int value = 0;
    // The whole trimmed text must be one number in int range: " +42 " gives 42, while "12a", an
    // empty text or an overflow gives 0. from_chars takes no leading plus, hence its removal
    // above.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 0;
    return value;
}

double TextExtentions::ParseFloat(const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Same rules as ParseInt, plus the finite test, because from_chars also accepts "inf" and
    // "nan". Parsing ignores the locale, so "1,5" gives 0.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return 0;
    return value;
}

std::string TextExtentions::FormatFloat(float value, const std::string& format) {
    // "F<n>" / "f<n>": fixed point with n decimals (2 when n is left out); anything else: the
    // shortest text that reads back as this float (not as its longer double widening).
    if (!format.empty() && (format[0] == 'F' || format[0] == 'f')) {
        int decimals = format.size() > 1 ? std::atoi(format.c_str() + 1) : 2;
        // The limit of 15 also keeps the text inside the buffer: the largest float has 39 digits
        // before the point, so sign, point and decimals make 56 characters.
        if (decimals < 0 || decimals > 15) decimals = 2;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
        return buf;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string TextExtentions::ShownFloat(float value, const std::string& format) {
    // Rounding happens in the text, and the shortest form then drops trailing zeros: 3.04 with
    // "F1" becomes "3.0" and is shown as "3".
    double shown = ParseFloat(FormatFloat(value, format));
    if (shown == 0.0) shown = 0.0;  // no "-0"
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, shown);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void TextExtentions::NumberAnimation(engine::Text* label, float, int to, const std::string& suffix) {
    // A null label passes through with 0, and RunInt reports it.
    int from = label ? ParseInt(label->text()) : 0;
    NumberAnimation(label, 0.2f, from, to, suffix);
}

void TextExtentions::NumberAnimation(engine::Text* label, float duration, int from, int to,
                                     const std::string& suffix) {
    RunInt(label, duration, from, to, [suffix](int n) { return std::to_string(n) + suffix; });
}

void TextExtentions::NumberAnimation(engine::RichText* label, float, float to, const std::string& format,
                                     const std::string& prefix, const std::string& suffix) {
    float from = 0.0f;
    if (label) {
        std::string t = label->text();
        // Strips what an earlier count added, so "x12.5%" with prefix "x" and suffix "%" starts
        // from 12.5. The size test below keeps the subtraction from wrapping on short text.
        if (!prefix.empty() && t.compare(0, prefix.size(), prefix) == 0) t.erase(0, prefix.size());
        if (!suffix.empty() && t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0)
            t.erase(t.size() - suffix.size());
        from = static_cast<float>(ParseFloat(t));
    }
    NumberAnimation(label, 0.2f, from, to, format, prefix, suffix);
}

void TextExtentions::NumberAnimation(engine::RichText* label, float duration, float from, float to,
                                     const std::string& format, const std::string& prefix,
                                     const std::string& suffix) {
    RunFloat(label, duration, from, to, format, prefix, suffix);
}

void TextExtentions::NumberAnimation(engine::RichText* label, float, int to, const std::string& prefix,
                                     const std::string& suffix) {
    int from = label ? ParseInt(label->text()) : 0;
    NumberAnimation(label, 0.2f, from, to, prefix, suffix);
}

void TextExtentions::NumberAnimation(engine::RichText* label, float duration, int from, int to,
                                     const std::string& prefix, const std::string& suffix) {
    RunInt(label, duration, from, to, [prefix, suffix](int n) { return prefix + std::to_string(n) + suffix; });
}

void TextExtentions::NumberAnimationWithUnit(engine::RichText* label, float duration, int from, int to) {
    // The unit is chosen afresh for each value, so a count passing 1000 changes from plain digits
    // to "K" on the way.
    RunInt(label, duration, from, to, [](int n) { return AppendUnit(n); });
}

std::string TextExtentions::AppendUnit(int number) {
    // Negative numbers also leave here, so -5000 stays "-5000".
    if (number <= 999) return std::to_string(number);
    bool mega = number > 999999;
    float quotient = static_cast<float>(number) / (mega ? 1000000.0f : 1000.0f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", quotient);
    std::string text = buf;
    // With one decimal printed, a final 0 means the text ends in ".0", and both characters go:
    // 1960 prints as "2.0" and becomes "2K".
    if (!text.empty() && text.back() == '0') text.erase(text.size() - 2);
    return text + (mega ? "M" : "K");
}
