#pragma once
// The diagnostic log: every line goes to stderr (when echo is on), to steelfall.log in the data
// folder and to memory, where tests and the scenario check `expect log` read it back. File writes
// are buffered and go out once a frame, at exit and on a crash; memory keeps a bounded tail.
#include <cstdint>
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
    // Lines kept in memory: a long session keeps its latest ones.
    static constexpr size_t kTailLines = 10'000;
    // A file that grows past this is moved aside (to its name with ".1") and started afresh.
    static constexpr uint64_t kRotateBytes = 4u << 20;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log();

    // Appends one line everywhere the log goes; the file gets it at the next flush.
    void write(std::string_view line);
    // Writes the buffered lines to the file (the engine calls it once a frame).
    void flush();
    // Starts appending to a file; given a folder, appends to steelfall.log inside it. A file that
    // cannot be opened is reported in the log itself and the log goes on without it (returns false).
    bool openFile(const std::filesystem::path& path);
    // The latest lines written since start (or the last clear), oldest first, at most kTailLines.
    const std::vector<std::string>& lines() const { return lines_; }
    // Forgets the lines kept in memory (the file and stderr keep theirs).
    void clear();
    // Whether lines are also printed to stderr (on by default).
    void setEcho(bool stderrEcho);

    // The same file after rotation.
    static std::filesystem::path rotatedPath(const std::filesystem::path& file);

private:
    void flushLocked();
    void rotateLocked();
    // For the crash handler: the buffered bytes straight to the file, nothing allocated.
    void flushFromSignal();
    friend void flushLogOnCrash(int);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::string pending_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    uint64_t fileBytes_ = 0;
    bool echo_ = true;
};

// The process-wide log.
Log& log();

}  // namespace sf
