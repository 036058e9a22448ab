# Cross build for 32-bit Windows with the mingw-w64 toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ODL_MINGW_PREFIX i686-w64-mingw32)
# The win32 thread model: the plug-in has no threads of its own, and the posix model's runtime
# (winpthread) would bring thread, semaphore and exception-handler imports into every product.
set(CMAKE_C_COMPILER ${ODL_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ODL_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${ODL_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${ODL_MINGW_PREFIX}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${ODL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Test executables run under 32-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
