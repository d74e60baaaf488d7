#pragma once
// The analytics sink: progression events, their names kept in memory for tests and scenarios, and,
// once the player has agreed to it, one JSON line each in analytics.jsonl in the data folder
// ({"status":..,"name":..,"time_ms":..}).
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
    // Where the file goes when the player agrees; nothing is opened yet.
    void setFilePath(const std::filesystem::path& path) { path_ = path; }
    // The player's answer: true opens the file at the path set (appending), false closes it.
    // Events are kept in memory either way.
    bool keepOnDisk(bool on);
    bool keepsOnDisk() const { return file_ != nullptr; }
    // The names of the events sent since start (or the last clear), oldest first.
    const std::vector<std::string>& names() const { return names_; }
    // Forgets the names kept in memory.
    void clear() { names_.clear(); }

private:
    std::vector<std::string> names_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

// The process-wide sink.
Analytics& analytics();

}  // namespace sf
