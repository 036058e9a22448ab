// A growable array of plain values that is neither zero-filled nor copied when it grows: large
// blocks come from the system as untouched pages and are moved, not copied, by realloc. Values
// past the ones written are unset.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

template <typename T>
class ValueStore {
public:
    ValueStore() = default;
    ~ValueStore() { free(values_); }
    ValueStore(const ValueStore&) = delete;
    ValueStore& operator=(const ValueStore&) = delete;

    // False, with the store unchanged, when there is no memory for `count` values.
    bool resize(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            return false;
        void* grown = realloc(values_, count == 0 ? 1 : count * sizeof(T));
        if (grown == nullptr)
            return false;
        values_ = static_cast<T*>(grown);
        count_ = count;
        return true;
    }
    void clear() { resize(0); }

    T* data() { return values_; }
    const T* data() const { return values_; }
    size_t size() const { return count_; }
    T operator[](size_t index) const { return values_[index]; }

private:
    T* values_ = nullptr;
    size_t count_ = 0;
};
