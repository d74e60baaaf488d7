#include "engine/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace sf {

namespace {

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service, a stripped environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    throw std::runtime_error("Cannot find a data folder: HOME is not set and the user has no home folder "
                             "(use --data-dir DIR)");
}

std::filesystem::path chooseDataDir(const char* overrideDir) {
    if (overrideDir) {
        if (!*overrideDir) throw std::runtime_error("The data folder given is empty (use --data-dir DIR)");
        return overrideDir;
    }
    // An empty XDG_DATA_HOME counts as unset, and a relative one is invalid by the XDG rules:
    // both would otherwise put the save at the file-system root or wherever we were started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "steelfall";
    return homeDir() / ".local" / "share" / "steelfall";
}

}  // namespace

std::filesystem::path resolveDataDir(const char* overrideDir) {
    std::filesystem::path dir = chooseDataDir(overrideDir);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (!ec) dir = absolute.lexically_normal();
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();  // drop a trailing '/'
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("Cannot create data folder " + dir.string() + ": " + ec.message());
    if (!std::filesystem::is_directory(dir, ec))
        throw std::runtime_error("Cannot use data folder " + dir.string() + ": it exists and is not a folder");
    return dir;
}

}  // namespace sf
