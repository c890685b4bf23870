#pragma once
// Opens a web address in the system browser: the one way the game leaves for a web page.
//
// Only http and https addresses are opened; anything else is refused with one log line and
// false. No shell is involved: the opener program (`xdg-open`) is started directly with the
// address as its single argument, so quotes, `;`, `$()` or spaces in an address stay text.
//
// Tests keep a browser from opening with an OpenURLRecorder, which takes the accepted
// addresses instead, or point SetOpenURLProgram at a program of their own.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True when the address was accepted and handed to the browser (or to a recorder).
bool OpenURL(const std::string& url);

// Whether OpenURL accepts the address: "http://" or "https://" (any letter case) followed by
// a host, and no control characters anywhere.
bool IsOpenableUrl(std::string_view url);

// The program OpenURL starts, looked up on PATH: "xdg-open" unless a test changed it.
void SetOpenURLProgram(std::string program);
const std::string& OpenURLProgram();

// While alive, accepted addresses are recorded here instead of being opened. Recorders nest;
// the innermost one records.
class OpenURLRecorder {
public:
    OpenURLRecorder();
    ~OpenURLRecorder();
    OpenURLRecorder(const OpenURLRecorder&) = delete;
    OpenURLRecorder& operator=(const OpenURLRecorder&) = delete;

    const std::vector<std::string>& urls() const { return urls_; }
    void Clear() { urls_.clear(); }

private:
    friend bool OpenURL(const std::string& url);
    std::vector<std::string> urls_;
    OpenURLRecorder* previous_ = nullptr;
};

}  // namespace engine
