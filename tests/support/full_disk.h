#pragma once
// A disk that fills up, for the stores' tests on any machine: while installed, SQLite's default
// file system is wrapped so that writes fail with SQLITE_FULL once `room` bytes have been
// written (negative: no limit), as a real full disk makes them fail. The files stay real ones,
// and files still open when it goes keep working, without a limit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>

namespace yoink::test {

class FullDisk {
public:
    FullDisk() {
        Shared& s = shared();
        if (!s.real) {
            s.real = sqlite3_vfs_find(nullptr);
            s.vfs = *s.real;
            s.vfs.zName = "yoink-full-disk";
            s.vfs.xOpen = open;
        }
        EXPECT_EQ(sqlite3_vfs_register(&s.vfs, 1), SQLITE_OK);
        self() = this;
    }
    ~FullDisk() {
        sqlite3_vfs_register(shared().real, 1);
        self() = nullptr;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Bytes still to be written before the disk is full; negative: as much as wanted.
    void setRoom(long long bytes) { room_ = bytes; }
    void fill() { room_ = 0; }
    void free() { room_ = -1; }
    int refusedWrites() const { return refused_; }

private:
    // The real file's method tables, each with its xWrite replaced (one per locking style met).
    struct Methods {
        const sqlite3_io_methods* real = nullptr;
        sqlite3_io_methods wrapped{};
    };

    static FullDisk*& self() {
        static FullDisk* s = nullptr;
        return s;
    }
    // Outlives every connection and file opened through it (they keep pointing at it).
    struct Shared {
        sqlite3_vfs* real = nullptr;
        sqlite3_vfs vfs{};
        std::array<Methods, 4> methods{};
    };
    static Shared& shared() {
        static Shared s;
        return s;
    }
    static std::array<Methods, 4>& methods() { return shared().methods; }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        sqlite3_vfs* real = shared().real;
        const int rc = real->xOpen(real, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        for (Methods& m : methods()) {
            if (!m.real) {
                m.real = file->pMethods;
                m.wrapped = *file->pMethods;
                m.wrapped.xWrite = write;
            }
            if (m.real == file->pMethods) {
                file->pMethods = &m.wrapped;
                return rc;
            }
        }
        ADD_FAILURE() << "more locking styles than FullDisk knows";
        return rc;
    }

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        const Methods* m = nullptr;
        for (const Methods& candidate : methods())
            if (&candidate.wrapped == file->pMethods) m = &candidate;
        if (FullDisk* d = self(); d && d->room_ >= 0) {
            if (amount > d->room_) {
                ++d->refused_;
                return SQLITE_FULL;
            }
            d->room_ -= amount;
        }
        return m->real->xWrite(file, data, amount, offset);
    }

    long long room_ = -1;
    int refused_ = 0;
};

}  // namespace yoink::test
