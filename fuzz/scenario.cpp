// A scenario file's lines through the tokenizer, and every token through the number readers.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/scenario_language.h"
#include "app/scenario_reference.h"

// Each input line is tokenized by itself, and one the tokenizer refuses is skipped before its
// tokens reach the number readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> tokens;
    for (std::string line; std::getline(in, line);) {
        std::string error;
        if (!sf::tokenizeScenarioLine(line, tokens, error)) continue;
        for (const std::string& t : tokens) {
            // Separate try blocks, so a token the first reader rejects still reaches the second.
            // ScenarioError is the normal answer to bad text.
            try {
                sf::scenarioNumber(t, "a number");
            } catch (const sf::ScenarioError&) {
            }
            try {
                sf::scenarioInteger(t, "an integer");
            } catch (const sf::ScenarioError&) {
            }
        }
    }
    return 0;
}
