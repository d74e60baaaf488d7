#include "render/window_app.h"

#include <iostream>

namespace sf {

int runWindowed(Game&, const WindowOptions&) {
    std::cerr << "steelfall: this build has no window yet; run it with --headless (and --scenario FILE)\n";
    return 1;
}

}  // namespace sf
