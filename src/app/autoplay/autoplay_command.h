#pragma once
// `steelfall autoplay`: the balance report. Plays every level of every environment in classic and
// zombie mode with the autoplay bot at each skill, over many seeded runs spread on worker
// processes, and writes the report (see autoplay_report.h).
#include <iosfwd>
#include <string>
#include <vector>

namespace sf {

// `args` are the words after "autoplay". Returns the exit status.
int runAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sf
