#pragma once
// The version of data that caches are keyed by: it moves on with every change, and on
// assignment past both sides' versions, so data copied over an object never reads as a
// version a cache saw before.
#include <algorithm>
#include <cstdint>

namespace engine {

class ChangeCounter {
public:
    ChangeCounter() = default;
    ChangeCounter(const ChangeCounter&) = default;
    ChangeCounter& operator=(const ChangeCounter& other) {
        value_ = std::max(value_, other.value_) + 1;
        return *this;
    }

    void Touch() { ++value_; }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 1;
};

}  // namespace engine
