// A long array of plain values that lives on disk once it is long, as an editor's sounds do.
//
// A long store is a store file of the temporary folder (see store_file.h), read and written at
// offsets and mapped in views. A view is memory the system can take back at any time (it writes
// the pages to the file and reads them again when touched), so no length needs memory in
// proportion to it. Values that land in the store are written into the file by its own writes,
// so no page is zero-filled before its values arrive; a store lengthened reads as zeros there
// without being written. Shorter stores stay in memory (zero_pages.h), where a file would cost
// more than it saves.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <new>
#include <vector>

#include "store_file.h"
#include "zero_pages.h"

namespace odl_store {

// Below this many bytes a store stays in memory, in zero pages of the system: there it is read,
// filtered and written some 10 % faster than through a file's page cache (for ten minutes of
// 16-bit stereo, 101 MiB), and a bounded size needs no disk.
constexpr size_t kBuiltInDiskFrom = size_t{128} << 20;
inline size_t gDiskStoreFrom = 0;

// Stores of this many bytes and more live on disk (0: the built-in size). A test sets it to see
// short stores served as long ones are.
inline void SetDiskStoreFrom(size_t bytes)
{
    gDiskStoreFrom = bytes;
}

// ODL_STORE_DISK_FROM=BYTES moves the line for a whole process (its tests run every store on
// disk with 1); a script's limit comes first.
inline size_t DiskFromBytes()
{
    static const size_t fromEnvironment = [] {
        const char* set = getenv("ODL_STORE_DISK_FROM");
        const unsigned long long bytes = set != nullptr ? strtoull(set, nullptr, 10) : 0;
        return bytes != 0 ? static_cast<size_t>(bytes) : kBuiltInDiskFrom;
    }();
    return gDiskStoreFrom != 0 ? gDiskStoreFrom : fromEnvironment;
}

// A disk failing part way, for tests: the write numbered `gFailWritesFrom` (counted from 1 since
// FailWritesFrom, over every store) and the `gFailingWrites` after it (-1: all) put only half of
// their values and fail. 0: no write fails.
inline int64_t gWritesCounted = 0;
inline int64_t gFailWritesFrom = 0;
inline int64_t gFailingWrites = 0;

inline void FailWritesFrom(int64_t nth, int64_t failing)
{
    gWritesCounted = 0;
    gFailWritesFrom = nth;
    gFailingWrites = failing;
}

inline bool WriteFailsNow()
{
    if (gFailWritesFrom <= 0)
        return false;
    const int64_t number = ++gWritesCounted;
    return number >= gFailWritesFrom && (gFailingWrites < 0 || number < gFailWritesFrom + gFailingWrites);
}

template <typename T>
class ValueStore {
public:
    ValueStore() = default;
    ~ValueStore() { CloseViews(); }
    ValueStore(const ValueStore&) = delete;
    ValueStore& operator=(const ValueStore&) = delete;

    // `count` values: the first min(count, size()) keep theirs, the rest are zero. A store in
    // memory that memory cannot hold moves to disk. False, with the store unchanged, when there
    // is no room on disk for it either (LastFailure says why). Every view closes.
    bool Resize(size_t count)
    {
        // On disk a store's bytes need only fit size_t (a 32-bit process's store may hold up to
        // 4 GB); in memory they stay below half of it, for the rounding of its pages.
        if (count > SIZE_MAX / sizeof(T) - 1)
            return Fail(StoreFailure::NoMemory);
        const bool memoryMayHold = count <= SIZE_MAX / sizeof(T) / 2;
        CloseViews();
        if (!OnDisk() && (count * sizeof(T) >= DiskFromBytes() || !memoryMayHold) && !MoveToDisk())
            return false;
        if (OnDisk())
            return ResizeOnDisk(count);
        // Where memory runs out, the disk serves as it serves a long store.
        return ResizeInMemory(count) || (MoveToDisk() && ResizeOnDisk(count));
    }
    void Clear() { Resize(0); }
#if !defined(_WIN32)
    // From now on the values live in the caller's file `fd` from byte `offset` on, at any length
    // (the file the values will end up in anyway, so that they need no other copy). Only for an
    // empty store in memory; false (store unchanged) when the file cannot be taken.
    bool PlaceInFile(int fd, uint64_t offset)
    {
        if (count_ != 0 || OnDisk())
            return false;
        memory_.Release();
        return file_.Adopt(fd, offset) || Fail(file_.LastFailure());
    }
#endif
    // The same length and values as `other`; false (with no length promised) on failure.
    bool CopyFrom(const ValueStore& other)
    {
        if (other.count_ != count_ && !Resize(other.count_))
            return false;
        std::vector<T> step;
        try {
            step.resize(std::min(count_, kCopyValues));
        } catch (const std::bad_alloc&) {
            return Fail(StoreFailure::NoMemory);
        }
        for (size_t first = 0; first < count_; first += step.size()) {
            const size_t n = std::min(step.size(), count_ - first);
            if (!other.Read(first, n, step.data()) || !Write(first, n, step.data()))
                return false;
        }
        return true;
    }

    size_t Size() const
    {
        return count_;
    }
    bool Empty() const
    {
        return count_ == 0;
    }
    bool OnDisk() const
    {
        return file_.IsOpen();
    }
    StoreFailure LastFailure() const
    {
        return failure_;
    }

    // Values first..first+count-1, which must lie inside the store, copied out or in. False
    // when the disk fails.
    bool Read(size_t first, size_t count, T* values) const
    {
        if (count == 0)
            return true;
        if (!OnDisk()) {
            memcpy(values, InMemory() + first, count * sizeof(T));
            return true;
        }
        return DropBlock() && file_.ReadAt(Offset(first), values, count * sizeof(T));
    }
    bool Write(size_t first, size_t count, const T* values)
    {
        if (count == 0)
            return true;
        if (WriteFailsNow()) {
            WriteNow(first, count / 2, values);
            return Fail(StoreFailure::NoRoom);
        }
        return WriteNow(first, count, values);
    }
    // One value; index inside the store.
    T Get(size_t index) const
    {
        if (!OnDisk())
            return InMemory()[index];
        if (window_.Covers(index, 1))
            return *window_.At(index);
        const T* at = InBlock(index);
        return at != nullptr ? *at : T{};
    }
    void Set(size_t index, T value)
    {
        if (!OnDisk()) {
            InMemory()[index] = value;
        } else if (window_.Covers(index, 1)) {
            *window_.At(index) = value;
        } else if (T* at = InBlock(index)) {
            *at = value;
            blockChanged_ = true;
        }
    }

    // Values first..first+count-1 in memory, changed in place; null when the address space has
    // no room for them. The pointer holds until the store's length changes, CloseViews or a
    // view of values it does not cover.
    T* View(size_t first, size_t count)
    {
        if (count == 0 || first + count > count_)
            return nullptr;
        if (!OnDisk())
            return InMemory() + first;
        if (window_.Covers(first, count))
            return window_.At(first);
        if (!DropBlock())
            return nullptr;
        // The whole store where it fits, so that views of any of it keep one pointer.
        if (MapWindow(window_, 0, count_) || MapWindow(window_, first, count))
            return window_.At(first);
        return nullptr;
    }
    // The longest view from `first` of up to `count` values that the address space has room for
    // (halving the length until one fits); `count` becomes its length, 0 with null when not even
    // a short one fits.
    T* ViewUpTo(size_t first, size_t& count)
    {
        const size_t shortest = ShortestView();
        for (size_t n = count; n > 0; n = n > shortest ? std::max(n / 2, shortest) : 0) {
            if (T* at = View(first, n)) {
                count = n;
                return at;
            }
            if (n == shortest)
                break;
        }
        count = 0;
        return nullptr;
    }
    // Makes the main view's pages of values first..first+count-1 present ahead of use.
    void Prefault(size_t first, size_t count) const
    {
        if (OnDisk() && window_.Covers(first, count))
            StoreFile::Prefault(window_.At(first), count * sizeof(T));
    }
    // The whole store in memory, or null (empty, or no room in the address space).
    T* Data()
    {
        return View(0, count_);
    }
    // Gives the views' pages back to the system (the values stay in the file).
    void CloseViews()
    {
        DropBlock();
        file_.Unmap(window_.view);
        window_ = Window{};
    }

private:
    // Single values outside the main view go through a block of this many values in memory,
    // which needs no address space for a view (a process that has none left is served too).
    static constexpr size_t kBlockValues = (size_t{64} << 10) / sizeof(T);
    // The shortest view worth having: below it, single-value access serves as well.
    static constexpr size_t kShortestView = (size_t{64} << 10) / sizeof(T);
    // Under a views' limit below twice that, views as short as half the limit are worth having:
    // a test of a short sound sees its window cover part of a selection as a long sound's does.
    static size_t ShortestView()
    {
        const size_t limit = ViewLimit() / 2 / sizeof(T);
        return limit != 0 && limit < kShortestView ? limit : kShortestView;
    }
    // Values copied between stores per step.
    static constexpr size_t kCopyValues = (size_t{1} << 20) / sizeof(T);

    struct Window {
        FileView view;
        size_t first = 0;
        size_t count = 0;
        bool Covers(size_t from, size_t n) const { return view.data && from >= first && from + n <= first + count; }
        T* At(size_t index) const { return reinterpret_cast<T*>(view.data) + (index - first); }
    };

    static uint64_t Offset(size_t index)
    {
        return static_cast<uint64_t>(index) * sizeof(T);
    }

    bool WriteNow(size_t first, size_t count, const T* values)
    {
        if (count == 0)
            return true;
        if (!OnDisk()) {
            memcpy(InMemory() + first, values, count * sizeof(T));
            return true;
        }
        return (DropBlock() && file_.WriteAt(Offset(first), values, count * sizeof(T))) || Fail(file_.LastFailure());
    }

    bool Fail(StoreFailure failure)
    {
        failure_ = failure;
        return false;
    }

    T* InMemory() const
    {
        return reinterpret_cast<T*>(memory_.Data());
    }

    bool ResizeInMemory(size_t count)
    {
        if (!memory_.Resize(count * sizeof(T)))
            return Fail(StoreFailure::NoMemory);
        count_ = count;
        return true;
    }

    // The values held in memory go into a new file, which serves the store from now on.
    bool MoveToDisk()
    {
        if (!file_.Open() || !file_.Resize(Offset(count_)) || !Write(0, count_, InMemory())) {
            const StoreFailure failure = file_.LastFailure();
            file_.Close();
            return Fail(failure);
        }
        memory_.Release();
        return true;
    }

    bool ResizeOnDisk(size_t count)
    {
        if (!file_.Resize(Offset(count)))
            return Fail(file_.LastFailure());
        count_ = count;
        return true;
    }

    bool MapWindow(Window& window, size_t first, size_t count) const
    {
        file_.Unmap(window.view);
        window = Window{};
        window.view = file_.Map(Offset(first), count * sizeof(T));
        if (!window.view.data)
            return false;
        window.first = first;
        window.count = count;
        return true;
    }

    // The block's changes go to the file and the block is emptied, so that reads, writes and
    // views of the file see what single values changed. False when the disk fails.
    bool DropBlock() const
    {
        const bool written =
            !blockChanged_ || file_.WriteAt(Offset(blockFirst_), block_.data(), block_.size() * sizeof(T));
        block_.clear();
        blockChanged_ = false;
        return written;
    }

    // The value at `index` in the block, which is loaded first where it holds another stretch;
    // null when memory or the disk fails. The block stops short of the main view's values: its
    // copy of them would go stale under writes through the view and, written back, undo them.
    T* InBlock(size_t index) const
    {
        if (index < blockFirst_ || index >= blockFirst_ + block_.size()) {
            if (!DropBlock())
                return nullptr;
            size_t first = index / kBlockValues * kBlockValues;
            size_t end = std::min(first + kBlockValues, count_);
            if (window_.view.data && index < window_.first)
                end = std::min(end, window_.first);
            else if (window_.view.data)
                first = std::max(first, window_.first + window_.count);
            try {
                block_.resize(end - first);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            if (!file_.ReadAt(Offset(first), block_.data(), block_.size() * sizeof(T))) {
                block_.clear();
                return nullptr;
            }
            blockFirst_ = first;
        }
        return &block_[index - blockFirst_];
    }

    ZeroPages memory_;  // the values while the store is in memory
    mutable StoreFile file_;
    mutable Window window_;
    mutable std::vector<T> block_;  // single values outside the main view, values blockFirst_..
    mutable size_t blockFirst_ = 0;
    mutable bool blockChanged_ = false;
    size_t count_ = 0;
    StoreFailure failure_ = StoreFailure::None;
};

}  // namespace odl_store
