#pragma once
// The diagnostic log: every line goes to stderr (when echo is on), to steelfall.log in the data
// folder and to memory, where tests and the scenario check `expect log` read it back.
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

inline constexpr const char* kLogFileName = "steelfall.log";

class Log {
public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    // Appends one line everywhere the log goes; the file is flushed at once so a crash keeps it.
    void write(std::string_view line);
    // Starts appending to a file; given a folder, appends to steelfall.log inside it. A file that
    // cannot be opened is reported in the log itself and the log goes on without it (returns false).
    bool openFile(const std::filesystem::path& path);
    // Every line written since start (or the last clear), oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // Forgets the lines kept in memory (the file and stderr keep theirs).
    void clear();
    // Whether lines are also printed to stderr (on by default).
    void setEcho(bool stderrEcho);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool echo_ = true;
};

// The process-wide log.
Log& log();

}  // namespace sf
