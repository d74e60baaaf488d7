#pragma once
// Where the saved state, the log and the analytics file live.
#include <filesystem>

namespace sf {

// The override when given; else $XDG_DATA_HOME/steelfall when that is set, non-empty and absolute;
// else $HOME/.local/share/steelfall. Creates the folder and its parents and returns it as an
// absolute path. Throws std::runtime_error naming the folder when it can't be made.
std::filesystem::path resolveDataDir(const char* overrideDir);

}  // namespace sf
