/*
 * Puts a VFS of our own between SQLite and the real one, forwarding file calls and failing those
 * that the live SqliteFaults object has switched on. The constructor copies the real VFS, replaces
 * its open call and registers the copy as the default; Open then gives SQLite files whose method
 * table leads to the forwarders here. The switches are read through a file-wide pointer when a
 * main database is opened or a file is written, so diskFull also acts on databases that are
 * already open. That pointer is cleared by the destructor, so files must be closed before then.
 */
#include "tests/support/SqliteFaults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {
namespace {

const SqliteFaults* active = nullptr;
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultVfs;

// Our file, with the real VFS's file right behind it in the same allocation.
struct FaultFile {
  // Has to stay the first member: SQLite passes a pointer to this base around, and Real casts it
  // back to the whole FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file)->real;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  // Returns before anything reaches the real file. Only xWrite fails this way; truncating and
  // syncing still go through.
  if (active->diskFull) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// Version 3 tells SQLite that the shared-memory entries and the last two, Fetch and Unfetch, are
// present. The order of the entries is that of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* ours = reinterpret_cast<FaultFile*>(file);
  // The first byte past our struct; the larger szOsFile set in the constructor makes SQLite
  // allocate room there for the real file.
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  // Journals and temporary files carry other type flags and open as asked. CREATE has to go along
  // with READWRITE, because SQLite allows it only together with that mode.
  if ((flags & SQLITE_OPEN_MAIN_DB) != 0 && active->readOnlyDatabases) {
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = realVfs->xOpen(realVfs, name, ours->real, flags, outFlags);
  // SQLite calls xClose even after a failed open if pMethods is set. Passing on a null keeps Close
  // from forwarding to a file that has no methods.
  ours->base.pMethods = ours->real->pMethods != nullptr ? &kMethods : nullptr;
  return rc;
}

}  // namespace

SqliteFaults::SqliteFaults() {
  EXPECT_EQ(active, nullptr) << "one SqliteFaults at a time";
  realVfs = sqlite3_vfs_find(nullptr);
  // The copy keeps the real VFS's other calls, such as deleting files and checking access, so only
  // opening is diverted.
  faultVfs = *realVfs;
  faultVfs.zName = "tc-faults";
  faultVfs.pNext = nullptr;
  faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile;
  faultVfs.xOpen = Open;
  active = this;
  // The 1 makes this the default VFS, so a database opened without naming one gets it.
  EXPECT_EQ(sqlite3_vfs_register(&faultVfs, 1), SQLITE_OK);
}

SqliteFaults::~SqliteFaults() {
  sqlite3_vfs_unregister(&faultVfs);
  EXPECT_EQ(sqlite3_vfs_find(nullptr), realVfs);
  active = nullptr;
}

}  // namespace testing_support
