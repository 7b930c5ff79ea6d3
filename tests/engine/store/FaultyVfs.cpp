/*
 * Puts a layer between SQLite and the system's VFS that forwards calls and turns some of them into
 * failures. The constructor registers the layer as the default; SQLite then calls Open, which puts
 * a header in front of the real file and installs kMethods, so later calls on that file come
 * through here too. Functions on the VFS find their state through pAppData, functions on a file
 * through its header. The fault is looked up at the moment of the call, so setting or clearing it
 * also affects files already open.
 */
#include "FaultyVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine::test {

namespace {

/// An open file: the system VFS's own file follows this header in the same allocation.
struct FaultyFile {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, and the casts to FaultyFile
    // rely on both sharing one address.
    sqlite3_file base;
    const FaultyVfs* owner;
    sqlite3_file* real;
};

const FaultyVfs& Owner(sqlite3_file* file) {
    return *reinterpret_cast<FaultyFile*>(file)->owner;
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

bool Is(sqlite3_file* file, FaultyVfs::Fault fault) {
    return Owner(file).fault() == fault;
}

// Closes only the real file; the memory holding header and file belongs to SQLite.
int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
// A refused write sets errno as well as the result code, because LastError passes errno on to
// SQLite. EBADF is what a write to a descriptor opened for reading gives. The check is needed
// besides the one in Open, since a file opened before the fault was set still has a writable
// handle.
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (Is(file, FaultyVfs::Fault::DiskFull)) {
        errno = ENOSPC;
        return SQLITE_FULL;
    }
    if (Is(file, FaultyVfs::Fault::ReadOnly)) {
        errno = EBADF;
        return SQLITE_IOERR_WRITE;
    }
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    if (Is(file, FaultyVfs::Fault::ReadOnly)) {
        errno = EACCES;
        return SQLITE_CANTOPEN;
    }
    // With extend at 0 SQLite only maps a region that already exists, which takes no space, so
    // that still works on a full disk.
    if (Is(file, FaultyVfs::Fault::DiskFull) && extend != 0) {
        errno = ENOSPC;
        return SQLITE_IOERR_SHMSIZE;
    }
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

// Version 2 tells SQLite that the shared-memory methods are present, which write-ahead logging
// uses, and that the two version 3 methods for memory-mapped reads are not, hence the nulls at the
// end.
const sqlite3_io_methods kMethods = {
    2,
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
    nullptr,
    nullptr,
};

} // namespace

// Holds what SQLite is given together with what the callbacks need. SQLite keeps the address of
// vfs, and pAppData points back to this object, so it must not move or die while registered.
struct FaultyVfs::Registration {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    const FaultyVfs* owner = nullptr;

    static Registration& Of(sqlite3_vfs* vfs) { return *static_cast<Registration*>(vfs->pAppData); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        Registration& self = Of(vfs);
        auto* faulty = reinterpret_cast<FaultyFile*>(file);
        // SQLite calls xClose after a failed open only if pMethods is set, so clearing it first
        // makes the early return below leave nothing to close.
        faulty->base.pMethods = nullptr;
        faulty->owner = self.owner;
        // The real file starts right behind the header, in the space the constructor reserves
        // through szOsFile.
        faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
        // A null name means a temporary file, which is let through. For a named file, creating one
        // that does not exist fails, while an existing one has its read-write and create flags
        // swapped for read-only.
        if (self.owner->fault() == Fault::ReadOnly && name != nullptr) {
            if ((flags & SQLITE_OPEN_CREATE) != 0 && access(name, F_OK) != 0) {
                errno = EACCES;
                return SQLITE_CANTOPEN;
            }
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self.real->xOpen(self.real, name, faulty->real, flags, outFlags);
        // Tested apart from rc: a real open can fail and still set its methods, and then SQLite's
        // xClose has to reach the real file.
        if (faulty->real->pMethods != nullptr) {
            faulty->base.pMethods = &kMethods;
        }
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        Registration& self = Of(vfs);
        if (self.owner->fault() == Fault::ReadOnly) {
            errno = EACCES;
            return SQLITE_IOERR_DELETE;
        }
        return self.real->xDelete(self.real, name, syncDir);
    }
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        Registration& self = Of(vfs);
        const int rc = self.real->xAccess(self.real, name, flags, out);
        // Only the question whether the file is writable gets a changed answer; whether it exists
        // is still answered truthfully.
        if (self.owner->fault() == Fault::ReadOnly && flags == SQLITE_ACCESS_READWRITE) {
            *out = 0;
        }
        return rc;
    }
    static int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
        return Of(vfs).real->xFullPathname(Of(vfs).real, name, size, out);
    }
    static int Randomness(sqlite3_vfs* vfs, int size, char* out) {
        return Of(vfs).real->xRandomness(Of(vfs).real, size, out);
    }
    static int Sleep(sqlite3_vfs* vfs, int microseconds) {
        return Of(vfs).real->xSleep(Of(vfs).real, microseconds);
    }
    static int CurrentTime(sqlite3_vfs* vfs, double* out) {
        return Of(vfs).real->xCurrentTime(Of(vfs).real, out);
    }
    static int LastError(sqlite3_vfs* vfs, int size, char* out) {
        // The error the failing call left, as the system VFS reports its own.
        const int error = errno;
        // errno is already copied at this point, since the forwarded call may change it.
        Of(vfs).real->xGetLastError(Of(vfs).real, size, out);
        return error;
    }
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
        return Of(vfs).real->xCurrentTimeInt64(Of(vfs).real, out);
    }
};

FaultyVfs::FaultyVfs() : registration_(std::make_unique<Registration>()) {
    Registration& r = *registration_;
    // Has to run before the registration below, or the layer would find itself as the default and
    // forward to itself.
    r.real = sqlite3_vfs_find(nullptr);
    r.owner = this;
    r.vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file, so it must cover the header and the real
    // VFS's own file.
    r.vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + r.real->szOsFile;
    r.vfs.mxPathname = r.real->mxPathname;
    r.vfs.zName = "faulty";
    r.vfs.pAppData = &r;
    r.vfs.xOpen = Registration::Open;
    r.vfs.xDelete = Registration::Delete;
    r.vfs.xAccess = Registration::Access;
    r.vfs.xFullPathname = Registration::FullPathname;
    r.vfs.xRandomness = Registration::Randomness;
    r.vfs.xSleep = Registration::Sleep;
    r.vfs.xCurrentTime = Registration::CurrentTime;
    r.vfs.xGetLastError = Registration::LastError;
    r.vfs.xCurrentTimeInt64 = Registration::CurrentTimeInt64;
    sqlite3_vfs_register(&r.vfs, 1);
}

// Connections opened through the layer must be closed before this runs, as their files point back
// to this object. Registering the real VFS again with 1 makes it the default once more.
FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&registration_->vfs);
    sqlite3_vfs_register(registration_->real, 1);
}

} // namespace engine::test
