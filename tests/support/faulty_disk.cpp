/*
 * Puts a wrapper in front of SQLite's default file system. The constructor registers it as the
 * default, so a connection opened afterwards goes through xOpen, which opens the real file and
 * installs the methods defined here. They forward to the real file, except that writes and syncs
 * first look at the static writeError, and opens at createError. The switches are read on each
 * such call, so a fault can begin or end while a connection is open.
 */
#include "support/faulty_disk.h"

#include <unistd.h>

#include <cstring>

namespace sf::test {

namespace {

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gFaulty;

// Our file wraps the real one, which lives right after it in the same allocation.
struct File {
    // Must stay the first member, so that the sqlite3_file pointer SQLite holds is also a pointer
    // to File.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* own(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return own(f)->real(); }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), p, n, at); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (FaultyDisk::writeError != SQLITE_OK) return FaultyDisk::writeError;
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) {
    // A failing disk also fails the sync, with the sync's own code, whatever code the writes
    // return.
    if (FaultyDisk::writeError != SQLITE_OK) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

// Version 3 tells SQLite that the shared-memory and fetch methods exist too. The entries are
// positional, so their order is fixed by SQLite's struct.
const sqlite3_io_methods kMethods = {3,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open, so a refused
    // file must leave it null.
    f->pMethods = nullptr;
    // A read-only folder: files that are there open, new ones cannot be made.
    if (FaultyDisk::createError != SQLITE_OK && (flags & SQLITE_OPEN_CREATE) && name && ::access(name, F_OK) != 0)
        return FaultyDisk::createError;
    const int rc = gReal->xOpen(gReal, name, real(f), flags, outFlags);
    if (rc == SQLITE_OK) f->pMethods = &kMethods;
    return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
    // Only one FaultyDisk may live at a time: a second would find the wrapper as the default and
    // wrap it around itself.
    gReal = sqlite3_vfs_find(nullptr);
    gFaulty = *gReal;
    gFaulty.zName = "steelfall-faulty-disk";
    // SQLite allocates this many bytes per open file: room for File and the real file behind it.
    // With less, the real file would run past the end of the block.
    gFaulty.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gFaulty.xOpen = xOpen;
    gFaulty.pNext = nullptr;
    sqlite3_vfs_register(&gFaulty, 1);
}

FaultyDisk::~FaultyDisk() {
    // The switches are static and outlive the object, so they are cleared for the next test.
    heal();
    sqlite3_vfs_unregister(&gFaulty);
    sqlite3_vfs_register(gReal, 1);
}

}  // namespace sf::test
