// Command-line words (one per input line) as the game parses them, running nothing.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> words;
    for (std::string w; std::getline(in, w);) words.push_back(w);
    sf::checkCommandLine(words);
    return 0;
}
