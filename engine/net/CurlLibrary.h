#pragma once
// libcurl, opened when the first request is started rather than when the program starts: it
// brings some thirty libraries (TLS, HTTP/2, Kerberos, LDAP...) that a run making no request
// would map and relocate before its first frame for nothing. When it cannot be opened, one log
// line says so and every request ends as a connection error.
#include <memory>
#include <string>

namespace engine {

struct CurlApi;

class CurlLibrary {
public:
    // The soname the program was built against.
    static const char* DefaultName();

    explicit CurlLibrary(std::string name = DefaultName());
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    const std::string& name() const { return name_; }
    // The functions, loaded (and curl's global state set up) on the first call. Null when the
    // library or one of its functions is missing, or curl cannot start; that is logged once, at
    // the first call, and `error()` keeps the reason.
    const CurlApi* Api();
    bool isLoaded() const { return api_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    bool Load();

    std::string name_;
    bool tried_ = false;
    std::unique_ptr<CurlApi> api_;
    std::string error_;
};

}  // namespace engine
