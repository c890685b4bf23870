#pragma once
// Runs a writer in a forked child and kills it at a chosen moment, the way a phone ends an app.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace vorro_test {

class ChildProcess {
public:
    // `body` runs in the child and reports progress with Report(); the child never returns
    // into the test framework.
    explicit ChildProcess(const std::function<void(ChildProcess&)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            reportFd_ = fds[1];
            body(*this);
            _exit(0);
        }
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~ChildProcess() {
        Kill();
        if (readFd_ >= 0) close(readFd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Child side: tells the parent that `value` is done (saved, written).
    void Report(int64_t value) {
        if (write(reportFd_, &value, sizeof value) != sizeof value) _exit(3);
    }

    // Parent side: blocks until the child has reported `count` values; false if it ended first.
    bool WaitForReports(int count) {
        while (reports_ < count) {
            if (!ReadOne()) return false;
        }
        return true;
    }

    // SIGKILL, reap, then collect what the child reported before it died.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        while (ReadOne()) {
        }
    }

    int reports() const { return reports_; }
    int64_t lastReport() const { return last_; }
    // Every value reported so far, in order.
    const std::vector<int64_t>& reported() const { return reported_; }

private:
    bool ReadOne() {
        int64_t value = 0;
        ssize_t got = read(readFd_, &value, sizeof value);
        if (got != sizeof value) return false;
        last_ = value;
        reported_.push_back(value);
        ++reports_;
        return true;
    }

    pid_t pid_ = -1;
    int readFd_ = -1;
    int reportFd_ = -1;
    int reports_ = 0;
    int64_t last_ = 0;
    std::vector<int64_t> reported_;
};

}  // namespace vorro_test
