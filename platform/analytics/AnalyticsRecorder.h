#pragma once
// Keeps what an analytics stand-in was sent: in memory (the latest records, for tests and the
// debug panel) and as JSON Lines in one file per service under the data folder, one object per
// event: {"time":"...","name":"...","parameters":{...}} (plus "device":{...} when sent). The file is created with its first
// record, so a service that never recorded leaves no file.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsRecord.h"

namespace vorro_platform {

class AnalyticsRecorder {
public:
    // Records beyond this many are dropped from memory (oldest first); the file keeps them all.
    static constexpr size_t kMemoryLimit = 4096;

    // `fileName` is the file's name inside "<persistent data path>/Analytics/".
    explicit AnalyticsRecorder(std::string fileName);

    void Record(std::string name, nlohmann::ordered_json parameters, nlohmann::ordered_json device = nullptr);

    const std::vector<AnalyticsRecord>& records() const { return records_; }
    void ClearRecords() { records_.clear(); }

    // Defaults to "<persistent data path>/Analytics/<file name>".
    void set_file(std::filesystem::path file);
    std::filesystem::path file() const;

private:
    void Append(const AnalyticsRecord& record);

    std::string fileName_;
    std::optional<std::filesystem::path> file_;
    std::filesystem::path openedPath_;  // the file the stream was last opened on (or tried)
    std::ofstream out_;
    bool failed_ = false;  // that file could not be opened; said once, memory still records
    std::vector<AnalyticsRecord> records_;
};

}  // namespace vorro_platform
