// What the store file is on every system; the system's side is in store_file_posix.cpp and
// store_file_win32.cpp.
#include "store_file.h"

#include <stdlib.h>

namespace odl_store {

namespace {

size_t gViewLimit = 0;

}  // namespace

void SetViewLimit(size_t bytes)
{
    gViewLimit = bytes;
}

// ODL_STORE_VIEW_LIMIT=BYTES sets the limit for a whole process (a test of a program that
// serves long sounds, run on short ones); a script's limit comes first.
size_t ViewLimit()
{
    static const size_t fromEnvironment = [] {
        const char* set = getenv("ODL_STORE_VIEW_LIMIT");
        return set != nullptr ? static_cast<size_t>(strtoull(set, nullptr, 10)) : size_t{0};
    }();
    return gViewLimit != 0 ? gViewLimit : fromEnvironment;
}

StoreFile::~StoreFile()
{
    Close();
}

bool StoreFile::Fail(StoreFailure failure)
{
    failure_ = failure;
    return false;
}

}  // namespace odl_store
