#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

std::optional<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string& error) {
    // Every reference resolved now: a broken installation is reported here, once, rather than
    // ending the program at the first call that misses. The handle is never closed: these
    // libraries keep threads, handlers and caches that must not outlive their code.
    dlerror();
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : name + ": cannot be opened";
        return std::nullopt;
    }
    return SharedLibrary(name, handle);
}

void* SharedLibrary::Find(const char* symbol, std::string& error) const {
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (!address) {
        const char* reason = dlerror();
        error = reason ? reason : name_ + ": no symbol " + symbol;
    }
    return address;
}

}  // namespace engine
