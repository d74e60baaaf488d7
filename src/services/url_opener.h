#pragma once
// Opens web addresses (store pages) in the user's browser. Only plain http/https addresses with
// a host are let through; the browser is started with an argument array, never a shell.
#include <string>
#include <string_view>

namespace sf {

class UrlOpener {
public:
    // Accepts an http:// or https:// address with a host and no control characters or blanks;
    // refuses anything else (logged as "Refused to open URL: ..."). When launching for real, starts
    // `xdg-open URL` without waiting; false also when that launch fails. Every request, accepted
    // or not, becomes lastRequested().
    bool open(std::string_view url);
    const std::string& lastRequested() const { return last_; }
    // Window builds launch the browser; headless runs (the default) only record the request.
    void setLaunchForReal(bool launch) { launch_ = launch; }
    void clear() { last_.clear(); }

    // The acceptance rule on its own.
    static bool isAcceptable(std::string_view url);

private:
    bool launch(const std::string& url);

    std::string last_;
    bool launch_ = false;
};

// The process-wide opener.
UrlOpener& urlOpener();

}  // namespace sf
