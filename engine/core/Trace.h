#pragma once
// The --trace file: one JSON object per line for each notable event, with the frame number
// and game time, for tests and tools to read. Writes nothing until a file is opened. A number
// that is not finite is written as null, so every line is valid JSON.
//
//   Trace::Write("status", {{"value", "Clear"}});
//   -> {"frame":120,"t":2.000,"event":"status","value":"Clear"}
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

using TraceValue = std::variant<int64_t, double, std::string, bool>;

struct TraceField {
    std::string key;
    TraceValue value;
    TraceField(std::string k, int v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
    TraceField(std::string k, int64_t v) : key(std::move(k)), value(v) {}
#if !defined(__EMSCRIPTEN__)  // in WebAssembly int64_t is long long itself
    TraceField(std::string k, long long v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
#endif
    TraceField(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
    TraceField(std::string k, double v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, bool v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    TraceField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
};

class TraceLog : public EngineModule {
public:
    ~TraceLog() override;
    bool Open(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    void Write(const std::string& event, const std::vector<TraceField>& fields);
    // Lines written so far (kept in memory too, so tests can read them without a file).
    const std::vector<std::string>& lines() const { return lines_; }
    void KeepLines(bool keep) { keepLines_ = keep; }

private:
    std::ofstream out_;
    std::vector<std::string> lines_;
    bool keepLines_ = false;
};

class Trace {
public:
    static void Write(const std::string& event, std::initializer_list<TraceField> fields = {});
    static std::string Escape(const std::string& text);
};

}  // namespace engine
