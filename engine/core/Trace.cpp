/*
 * Turns events into single-line JSON objects and sends them to a file, to memory, or to both. The
 * static entry point finds the current runtime's log and passes the event on; the log stamps it
 * with that runtime's frame count and scaled time, then appends the fields in the order given.
 * Events are dropped while neither output is on.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

TraceLog::~TraceLog() {
    if (out_.is_open()) out_.flush();
}

bool TraceLog::Open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        Log::Error("Trace: cannot write " + path);
        return false;
    }
    return true;
}

std::string Trace::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

void TraceLog::Write(const std::string& event, const std::vector<TraceField>& fields) {
    if (!out_.is_open() && !keepLines_) return;
    auto& t = Runtime::Current().time();
    char head[96];
    std::snprintf(head, sizeof head, "{\"frame\":%lld,\"t\":%.4f,\"event\":\"", t.frameCount, t.time);
    // The event name is joined outside the fixed buffer, so its length cannot cut the line short.
    std::string line = head + Trace::Escape(event) + "\"";
    for (auto& f : fields) {
        line += ",\"" + Trace::Escape(f.key) + "\":";
        std::visit(
            [&](auto&& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) line += "\"" + Trace::Escape(v) + "\"";
                else if constexpr (std::is_same_v<V, bool>) line += v ? "true" : "false";
                else if constexpr (std::is_same_v<V, double>) {
                    // JSON has no infinity or NaN: such a value is written as null, as
                    // JavaScript writes it, so the line stays valid.
                    if (!std::isfinite(v)) {
                        line += "null";
                    } else {
                        char buf[32];
                        // Six significant digits: 1234567.0 is written as 1.23457e+06, while
                        // integer fields keep every digit.
                        std::snprintf(buf, sizeof buf, "%.6g", v);
                        line += buf;
                    }
                } else line += std::to_string(v);
            },
            f.value);
    }
    line += "}";
    if (out_.is_open()) {
        out_ << line << '\n';
        // Flushed per line, so a reader sees each event at once.
        out_.flush();
    }
    // Moves the line away, so this must follow the file write.
    if (keepLines_) lines_.push_back(std::move(line));
}

void Trace::Write(const std::string& event, std::initializer_list<TraceField> fields) {
    if (!Runtime::HasCurrent()) return;
    // Looks the module up without creating it, so tracing alone never adds a log to the runtime.
    auto* log = Runtime::Current().FindModule<TraceLog>();
    if (log) log->Write(event, std::vector<TraceField>(fields));
}

}  // namespace engine
