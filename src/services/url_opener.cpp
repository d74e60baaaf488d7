/*
 * Opens a web address in the user's browser, or only records it while real launching is off. A
 * request is stored first, then tested by the acceptance rule, and handed to xdg-open only when it
 * passes and launching is switched on. The rule works on the text alone: it narrows the address
 * step by step to the host, without resolving or contacting it. The one process-wide instance
 * holds the last request and the launch switch, with no lock around either.
 */
#include "services/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace sf {

namespace {

// Only `s` is folded to lower case, so `prefix` must be given in lower case already.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool isDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Control characters would reach the log and the terminal as they are: show them as \xNN.
std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

bool UrlOpener::isAcceptable(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // blanks and control characters
    // Schemes are case-insensitive.
    size_t rest;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The host is what remains without user information and port.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A bracketed IPv6 host holds colons itself, so it is handled before the port search:
    // "[::1]:80" leaves ":80" after the bracket, while "[]" (close == 1) is refused.
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        std::string_view after = host.substr(close + 1);
        if (!after.empty() && (after.front() != ':' || !isDigits(after.substr(1)))) return false;
        return true;
    }
    // "host:8080" splits at the first colon; "a:1:2" fails because "1:2" is not all digits.
    if (size_t colon = host.find(':'); colon != std::string_view::npos) {
        if (!isDigits(host.substr(colon + 1))) return false;
        host = host.substr(0, colon);
    }
    return !host.empty();
}

bool UrlOpener::open(std::string_view url) {
    last_.assign(url);
    if (!isAcceptable(url)) {
        log().write("Refused to open URL: " + printable(url));
        return false;
    }
    return launch_ ? launch(last_) : true;
}

bool UrlOpener::launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, hence strerror(err)
    // below.
    const int err = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        log().write("Could not start xdg-open for " + url + ": " + std::strerror(err));
        return false;
    }
    // Reap it in the background so the game never waits and leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

UrlOpener& urlOpener() {
    static UrlOpener instance;
    return instance;
}

}  // namespace sf
