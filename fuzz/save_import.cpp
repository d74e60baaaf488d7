// A save file as `save import` checks it before anything is written.
#include <cstdint>
#include <string>

#include "app/save_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::checkSaveFile(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
