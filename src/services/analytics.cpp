/*
 * Keeps progression names in memory and, while a file is open, appends each event to it as a line
 * of JSON. file_ is the switch: openFile and keepOnDisk set it, progression tests it, and the
 * destructor closes what is left open.
 */
#include "services/analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"

namespace sf {

Analytics::~Analytics() {
    if (file_) std::fclose(file_);
}

void Analytics::progression(std::string_view status, std::string_view name) {
    names_.emplace_back(name);
    if (!file_) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json event = {{"status", status},
                            {"name", name},
                            {"time_ms", std::chrono::duration_cast<std::chrono::milliseconds>(now).count()}};
    // A name that is not valid UTF-8 must not cost the event: its bad bytes become U+FFFD.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

bool Analytics::keepOnDisk(bool on) {
    if (!on) {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return true;
    }
    // An open file counts as success and is left as it is; without a path there is nothing to
    // open.
    if (file_) return true;
    if (path_.empty()) return false;
    return openFile(path_);
}

bool Analytics::openFile(const std::filesystem::path& path) {
    path_ = path;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::is_directory(path, ec) ? path / kAnalyticsFileName : path;
    std::FILE* f = std::fopen(target.c_str(), "a");
    if (!f) {
        // errno is read at once, because building the log text could change it.
        const std::string reason = std::strerror(errno);
        log().write("Could not open analytics file " + target.string() + ": " + reason);
        return false;
    }
    // The old file is closed only after the new one has opened, so a failed open leaves the
    // earlier file in use.
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

Analytics& analytics() {
    static Analytics instance;
    return instance;
}

}  // namespace sf
