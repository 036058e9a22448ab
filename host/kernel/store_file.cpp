// What the store file is on every system; the system's side is in store_file_posix.cpp and
// store_file_win32.cpp.
#include "store_file.h"

namespace odl_store {

namespace {

size_t gViewLimit = 0;

}  // namespace

void SetViewLimit(size_t bytes)
{
    gViewLimit = bytes;
}

size_t ViewLimit()
{
    return gViewLimit;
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
