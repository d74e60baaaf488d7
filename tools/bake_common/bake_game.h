#pragma once
// What the bake tools share: their command line and the headless game they load scenes in.
//
//   <tool> [--check] [--content DIR]   (DIR: the built-in content folder by default)
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "engine/temp_folder.h"

namespace bake {

struct BakeGame {
    bool check = false;  // compare with the committed files instead of writing them
    std::filesystem::path content = sf::builtInContentDir();
    std::unique_ptr<sf::TempFolder> data;
    std::unique_ptr<sf::Game> game;

    // Reads the command line and opens the game on the content; false (the usage or the content's
    // problems printed) when the tool cannot go on.
    bool open(int argc, char** argv, const std::string& tool) {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--check") check = true;
            else if (a == "--content" && i + 1 < argc) content = argv[++i];
            else {
                std::cerr << "usage: " << tool << " [--check] [--content DIR]\n";
                return false;
            }
        }
        data = std::make_unique<sf::TempFolder>(tool);
        sf::GameOptions opts;
        opts.contentDirs = {content};
        opts.dataDir = data->path();
        opts.echoLog = false;
        std::vector<std::string> errors;
        game = std::make_unique<sf::Game>(opts, errors);
        for (const std::string& e : errors) std::cerr << e << "\n";
        return errors.empty();
    }
};

}  // namespace bake
