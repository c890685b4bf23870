#pragma once
// Insets of a panel from the screen edges, in canvas units.
namespace ZoLib {

struct ViewAreaOffset {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;

    ViewAreaOffset() = default;
    ViewAreaOffset(int top_, int bottom_, int left_, int right_) : top(top_), bottom(bottom_), left(left_), right(right_) {}
    ViewAreaOffset operator-(const ViewAreaOffset& o) const {
        return {top - o.top, bottom - o.bottom, left - o.left, right - o.right};
    }
    bool operator==(const ViewAreaOffset&) const = default;

    template <class R> void Reflect(R& r) {
        r("top", top);
        r("bottom", bottom);
        r("left", left);
        r("right", right);
    }
};

}  // namespace ZoLib
