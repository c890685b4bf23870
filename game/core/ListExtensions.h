#pragma once
// List helpers. None checks for an empty list: callers only take from lists they know to hold
// something.
#include <utility>
#include <vector>

#include "engine/core/Random.h"

struct ListExtensions {
    template <class T> static bool Empty(const std::vector<T>& list) { return list.empty(); }
    template <class T> static T& Front(std::vector<T>& list) { return list[0]; }
    template <class T> static T& Last(std::vector<T>& list) { return list[list.size() - 1]; }
    template <class T> static T Pop(std::vector<T>& list) {
        T item = std::move(list[list.size() - 1]);
        list.pop_back();
        return item;
    }
    template <class T> static T Shift(std::vector<T>& list) {
        T item = std::move(list[0]);
        list.erase(list.begin());
        return item;
    }
    template <class T> static void Unshift(std::vector<T>& list, T item) { list.insert(list.begin(), std::move(item)); }
    template <class T> static T& RandomOne(std::vector<T>& list) {
        return list[engine::Random::Range(0, static_cast<int>(list.size()))];
    }
    // For each index from 0 up, swaps with an index drawn from the whole list.
    template <class T> static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) std::swap(list[i], list[engine::Random::Range(0, n)]);
    }
};
