#pragma once
// A shared library opened while the program runs (dlopen), for the large libraries a run may
// never need (video decoding, HTTP): a run that does not use them never maps or relocates them
// or the dozens of libraries they bring along. An opened library stays loaded until exit, as
// a linked one would; opening it again is cheap and gives the same library.
#include <optional>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens `name`: a file name as the dynamic loader searches it ("libcurl.so.4") or a path.
    // Empty, with the loader's reason in `error`, when it cannot be opened.
    static std::optional<SharedLibrary> Open(const std::string& name, std::string& error);

    const std::string& name() const { return name_; }

    // The function `symbol` as a typed pointer; false, with a reason in `error`, when the
    // library has no such symbol.
    template <class F> bool Resolve(F*& function, const char* symbol, std::string& error) const {
        void* address = Find(symbol, error);
        function = reinterpret_cast<F*>(address);
        return address != nullptr;
    }

private:
    SharedLibrary(std::string name, void* handle) : name_(std::move(name)), handle_(handle) {}
    void* Find(const char* symbol, std::string& error) const;

    std::string name_;
    void* handle_ = nullptr;
};

}  // namespace engine
