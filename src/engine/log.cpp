/*
 * Lines go at once to memory and stderr, but reach the file through a pending buffer that flush
 * empties; a flush that takes the file past its limit also rotates it. Writers take the mutex, and
 * the Locked helpers expect it held already. The first call of log() installs crash handlers,
 * which write the buffer out without the mutex.
 */
#include "engine/log.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <cstring>
#include <system_error>

namespace sf {

namespace {

Log* gCrashLog = nullptr;
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction gEarlierAction[std::size(kCrashSignals)];

}  // namespace

// A crash keeps the lines of its last frame: they go out, then whatever handled the signal before
// us (the default action, a sanitizer) runs.
void flushLogOnCrash(int sig) {
    if (gCrashLog) gCrashLog->flushFromSignal();
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &gEarlierAction[i], nullptr);
    // The signal is blocked while this handler runs, so the raise takes effect on return, under
    // the action just restored.
    std::raise(sig);
}

Log::~Log() {
    std::lock_guard lock(mutex_);
    if (gCrashLog == this) gCrashLog = nullptr;
    flushLocked();
    if (file_) std::fclose(file_);
}

void Log::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    // Trimmed by halves so each line costs a constant on average.
    if (lines_.size() >= 2 * kTailLines) lines_.erase(lines_.begin(), lines_.end() - kTailLines);
    lines_.emplace_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Without a file nothing is buffered, so lines written before openFile never reach it.
    if (file_) {
        pending_.append(line);
        pending_.push_back('\n');
    }
}

void Log::flush() {
    std::lock_guard lock(mutex_);
    flushLocked();
}

void Log::flushLocked() {
    if (!file_ || pending_.empty()) return;
    std::fwrite(pending_.data(), 1, pending_.size(), file_);
    std::fflush(file_);
    fileBytes_ += pending_.size();
    pending_.clear();
    // Checked after the write, so one batch is never split between two files.
    if (fileBytes_ > kRotateBytes) rotateLocked();
}

void Log::flushFromSignal() {
    // No lock: the crashed thread may hold it. A torn last line beats losing the frame.
    if (!file_ || pending_.empty()) return;
    const int fd = fileno(file_);
    const char* p = pending_.data();
    size_t left = pending_.size();
    while (left > 0) {
        // May take only part: of 100 bytes with 60 written, the next round sends 40.
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

std::filesystem::path Log::rotatedPath(const std::filesystem::path& file) { return file.string() + ".1"; }

void Log::rotateLocked() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    // Replaces an earlier ".1" file. If the rename fails, the open below goes on appending to the
    // same file.
    std::filesystem::rename(path_, rotatedPath(path_), ec);
    file_ = std::fopen(path_.c_str(), "a");
    fileBytes_ = 0;
    // Pushed directly, since write() would lock the mutex already held here.
    if (!file_) lines_.push_back("Could not reopen log file " + path_.string() + ": " + std::strerror(errno));
}

bool Log::openFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::is_directory(path, ec) ? path / kLogFileName : path;
    std::FILE* f = std::fopen(target.c_str(), "a");
    if (!f) {
        std::string reason = std::strerror(errno);
        write("Could not open log file " + target.string() + ": " + reason);
        return false;
    }
    std::lock_guard lock(mutex_);
    // Buffered lines belong to the earlier file, so they go out before the switch.
    flushLocked();
    if (file_) std::fclose(file_);
    file_ = f;
    path_ = target;
    // Appending continues an existing file, so its present size counts towards the limit.
    const auto size = std::filesystem::file_size(target, ec);
    fileBytes_ = ec ? 0 : size;
    if (fileBytes_ > kRotateBytes) rotateLocked();
    return true;
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::setEcho(bool stderrEcho) {
    std::lock_guard lock(mutex_);
    echo_ = stderrEcho;
}

namespace {

Log& crashSafe(Log& l) {
    gCrashLog = &l;
    struct sigaction action {};
    action.sa_handler = flushLogOnCrash;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &gEarlierAction[i]);
    return l;
}

}  // namespace

Log& log() {
    static Log instance;
    // The static makes this run once; a second run would save our own handler as the earlier one.
    static Log& guarded = crashSafe(instance);
    return guarded;
}

}  // namespace sf
