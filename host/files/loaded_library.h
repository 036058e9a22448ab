// A shared library opened when a run first needs it. A library the program is linked with is
// loaded and bound at every start, with everything it needs in turn, whether the run calls it
// or not: for a short run that costs more than the work.
#pragma once

#include <dlfcn.h>

#include <string>

class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_)
            error_ = dlerror();
    }
    ~LoadedLibrary()
    {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // Binds `function` to the library's symbol `name`; false (and the reason kept) when the
    // library is not there or lacks it.
    template <typename Function>
    bool Bind(Function*& function, const char* name)
    {
        function = handle_ ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
        if (handle_ && !function && error_.empty())
            error_ = std::string("the library has no ") + name;
        return function != nullptr;
    }

    // Why the library or one of its functions could not be had; empty while all went well.
    const std::string& Error() const { return error_; }

private:
    void* handle_;
    std::string error_;
};

// A library's table of functions, bound as a whole by `bind` when the library is opened: there
// for use only when every one of them is.
template <typename Functions>
class BoundFunctions {
public:
    using Binder = bool (*)(LoadedLibrary& library, Functions& functions);
    BoundFunctions(const char* soname, Binder bind) : library_(soname) { complete_ = bind(library_, functions_); }

    // The functions, or null when the library or one of them is missing.
    const Functions* Get() const { return complete_ ? &functions_ : nullptr; }
    const std::string& Error() const { return library_.Error(); }

private:
    LoadedLibrary library_;
    Functions functions_{};
    bool complete_ = false;
};
