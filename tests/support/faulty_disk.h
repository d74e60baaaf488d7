#pragma once
// A disk that fails on demand, for the saved state's fault handling: while a FaultyDisk lives,
// SQLite's default file system passes through one that can refuse writes (a full disk, an I/O
// error) or the creation of files (a read-only folder) with the result code given.
#include <sqlite3.h>

namespace sf::test {

class FaultyDisk {
public:
    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // SQLITE_OK: writes succeed again.
    void failWrites(int rc) { writeError = rc; }
    void failCreating(int rc) { createError = rc; }
    void heal() { writeError = createError = SQLITE_OK; }

    static inline int writeError = SQLITE_OK;
    static inline int createError = SQLITE_OK;
};

}  // namespace sf::test
