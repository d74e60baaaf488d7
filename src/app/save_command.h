#pragma once
// `steelfall save ...`: the player's tools to look at, back up and restore the saved state.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace sf {

// `args` are the words after `save`:
//   show              every key, its type and value, one per line, sorted by key
//   export FILE.json  writes the saved state to FILE.json (atomically: temp file, fsync, rename)
//   import FILE.json  replaces the saved state with FILE.json after checking all of it
//   restore [COPY]    lists the copies moved aside as damaged, or puts one back
// Works on `<dataDir>/save.db`. Returns the exit status: 0 done, 1 refused or failed (nothing
// changed, the reason on `err`), 2 usage error.
int runSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                   std::ostream& err);

// Checks a save file's text as import does; empty when it would be imported, else the reason.
std::string checkSaveFile(const std::string& text);

}  // namespace sf
