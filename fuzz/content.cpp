// A scene or template document as `validate` reads it: parsed, then compiled as both.
#include <cstdint>
#include <string>

#include "app/register_all.h"
#include "engine/content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (sf::registerAllTypes(), true);
    (void)registered;
    static sf::ContentLibrary content;
    sf::Json doc;
    std::string error;
    if (!sf::ContentLibrary::parseJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", doc, error))
        return 0;
    for (const bool isTemplate : {false, true}) {
        sf::Prefab prefab;
        std::vector<std::string> errors;
        content.compileDocument(doc, "fuzz.json", prefab, errors, isTemplate);
    }
    return 0;
}
