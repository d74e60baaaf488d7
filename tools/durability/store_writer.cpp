// The durability test's writer: commits frame after frame to the saved state in DATA_DIR and
// prints each frame's number once its commit returned, until it is killed.
#include <cstdio>
#include <string>

#include "engine/store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_writer DATA_DIR\n");
        return 2;
    }
    auto store = sf::Store::open(std::string(argv[1]) + "/" + sf::kStoreFileName);
    for (int frame = store->getInt("frame") + 1;; ++frame) {
        store->setInt("frame", frame);
        // Rows of changing size, so that pages split and merge while the kills land.
        store->setString("payload" + std::to_string(frame % 50), std::string(static_cast<size_t>(frame % 3000), 'x'));
        if (!store->commit()) {
            std::fprintf(stderr, "%s\n", store->problem().c_str());
            return 1;
        }
        std::printf("%d\n", frame);
        std::fflush(stdout);
    }
}
