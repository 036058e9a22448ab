# Shared settings for every target of the tree.

set(ODL_PLUGIN_INCLUDE ${PROJECT_SOURCE_DIR}/src/plugin)

add_library(odl_warnings INTERFACE)
target_compile_options(odl_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

if(ODL_SANITIZE)
  # float-cast-overflow is not part of "undefined": a double beyond the range of the integer it
  # is converted to (a NaN or an over-range sample) would otherwise pass unseen.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(WIN32)
  # Nothing but the system DLLs and the host libraries is to be found at load time.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# The Win32 API: the real one on Windows, the headless layer elsewhere.
function(odl_use_win32 target)
  if(WIN32)
    target_link_libraries(${target} PRIVATE user32 gdi32 kernel32)
  else()
    target_link_libraries(${target} PUBLIC odlwin32)
  endif()
endfunction()

# A host or plug-in library named like its Windows DLL (ODLKRN32.dll, libodlkrn32.so).
function(odl_name_library target dllname)
  if(WIN32)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${dllname} PREFIX "" IMPORT_PREFIX "lib")
  else()
    string(TOLOWER ${dllname} lower)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${lower})
  endif()
endfunction()
