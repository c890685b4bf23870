/*
 * Stamps each event with the current UTC time, writes it to the file as one JSON line and then
 * keeps it in memory. The file is opened lazily by the first record and stays open between
 * records. A failed open is remembered for that path, so later records go to memory alone until
 * file() yields another path.
 */
#include "platform/analytics/AnalyticsRecorder.h"

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtil.h"

namespace vorro_platform {

AnalyticsRecorder::AnalyticsRecorder(std::string fileName) : fileName_(std::move(fileName)) {}

void AnalyticsRecorder::set_file(std::filesystem::path file) { file_ = std::move(file); }

std::filesystem::path AnalyticsRecorder::file() const {
    if (file_) return *file_;
    return std::filesystem::path(engine::Application::persistentDataPath()) / "Analytics" / fileName_;
}

void AnalyticsRecorder::Record(std::string name, nlohmann::ordered_json parameters, nlohmann::ordered_json device) {
    if (!parameters.is_object()) parameters = nlohmann::ordered_json::object();
    AnalyticsRecord record{engine::DateTime::UtcNow().ToIsoString(), std::move(name), std::move(parameters),
                           std::move(device)};
    // Must come before the push_back below, which moves the record away.
    Append(record);
    // Trimming before adding holds the list at the limit: with 4096 records, one leaves and one
    // enters.
    if (records_.size() >= kMemoryLimit) records_.erase(records_.begin());
    records_.push_back(std::move(record));
}

void AnalyticsRecorder::Append(const AnalyticsRecord& record) {
    auto path = file();
    if (path != openedPath_) {
        // The data folder moved (a test, --data-dir): later records go to the new file.
        out_.close();
        // Closing a stream that was never open sets its fail bit, as on the first record, so the
        // state is reset here.
        out_.clear();
        openedPath_ = path;
        failed_ = false;
    }
    if (failed_) return;
    if (!out_.is_open()) {
        if (!engine::FileUtil::EnsureDirectory(path.parent_path())) {
            failed_ = true;
            engine::Log::Warning("Analytics: cannot create " + path.parent_path().string() + "; events kept in memory only");
            return;
        }
        // Append mode keeps the lines of earlier runs.
        out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            engine::Log::Warning("Analytics: cannot open " + path.string() + "; events kept in memory only");
            return;
        }
    }
    nlohmann::ordered_json line = {{"time", record.time}, {"name", record.name}, {"parameters", record.parameters}};
    if (!record.device.is_null()) line["device"] = record.device;
    // Replace bad UTF-8 rather than throw: a parameter text comes from anywhere in the game.
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
}

}  // namespace vorro_platform
