// Compiled into each shared library of the native tree, which carries its own copy of the C++
// runtime: that copy sets aside a pool for exceptions thrown while memory is short when the
// library is loaded, and would lose it when a host unloads the library (a leak per load). Given
// back here, on the way out, when no exception of the library's can be in flight.
namespace __gnu_cxx {  // NOLINT(readability-identifier-naming): the runtime's own
void __freeres();      // NOLINT(readability-identifier-naming)
}  // namespace __gnu_cxx

namespace {

__attribute__((destructor)) void ReleaseRuntimePool()
{
    __gnu_cxx::__freeres();
}

}  // namespace
