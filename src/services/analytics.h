#pragma once
// The analytics sink: progression events, one JSON line each in analytics.jsonl in the data
// folder ({"status":..,"name":..,"time_ms":..}), their names kept in memory for tests and scenarios.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class Analytics {
public:
    Analytics() = default;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;
    ~Analytics();

    // Records one event; `status` is e.g. "start". Written and flushed at once when a file is open.
    void progression(std::string_view status, std::string_view name);
    // Starts appending to a file; given a folder, appends to analytics.jsonl inside it. A file that
    // cannot be opened is reported through the log and events are then kept in memory only.
    bool openFile(const std::filesystem::path& path);
    // The names of the events sent since start (or the last clear), oldest first.
    const std::vector<std::string>& names() const { return names_; }
    // Forgets the names kept in memory.
    void clear() { names_.clear(); }

private:
    std::vector<std::string> names_;
    std::FILE* file_ = nullptr;
};

// The process-wide sink.
Analytics& analytics();

}  // namespace sf
