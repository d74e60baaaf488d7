#include "engine/log.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sf {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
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
    if (file_) std::fclose(file_);
    file_ = f;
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

Log& log() {
    static Log instance;
    return instance;
}

}  // namespace sf
