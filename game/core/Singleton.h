#pragma once
// Base of plain (non-component) managers reached through T::I(): the one instance is made with
// T's parameterless constructor on first use and never replaced.
namespace ZoLib {

template <class T>
class Singleton {
public:
    // Never null; a pointer so that plain and scene singletons read alike (X::I()->...).
    static T* I() {
        static T _mInstance;
        return &_mInstance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

}  // namespace ZoLib
