# Shared settings for every target of the tree.

# The warnings the tree's own code is built with.
add_library(odl_warnings INTERFACE)
target_compile_options(odl_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# Doubles are plain IEEE doubles in every product of both builds: SSE2 on 32-bit x86 (not the
# x87's wider registers, whose results depend on where the compiler spills them), and no multiply
# and add fused into one rounding, so that the results the tests hold exact (the Paragraphic
# kernel, the sample mix, the spectrum product) are the same bit for bit in both builds. That is
# the tree's choice, not a target's: every target made after this line links the model, whether
# it asks for anything else or not.
add_library(odl_float_model INTERFACE)
target_compile_options(odl_float_model INTERFACE -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  target_compile_options(odl_float_model INTERFACE -msse2 -mfpmath=sse)
endif()
link_libraries(odl_float_model)

if(ODL_SANITIZE)
  # float-cast-overflow is not part of "undefined": a double beyond the range of the integer it
  # is converted to (a NaN or an over-range sample) would otherwise pass unseen.
  # -O1: the SIMD dispatch has AVX paths only where the compiler inlines
  # (src/base/instruction_encoding.h), and they are checked here too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all -O1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The sanitizers' runtimes, for the hosts the tests run the plug-ins in: an instrumented plug-in
# loads only into a process that has them, so the tests preload them into the hosts.
set(ODL_HOST_PRELOAD "")
if(ODL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND ODL_HOST_PRELOAD " ${path}")
  endforeach()
  string(STRIP "${ODL_HOST_PRELOAD}" ODL_HOST_PRELOAD)
endif()

if(ODL_FUZZ)
  # Every library is instrumented for the fuzzers' coverage; only the fuzz targets themselves link
  # libFuzzer's main (-fsanitize=fuzzer). -O1 keeps the runs quick and the reports readable.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ODL_FUZZ needs clang (libFuzzer)")
  endif()
  set(ODL_FUZZ_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=fuzzer-no-link,${ODL_FUZZ_SANITIZERS} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all -O1 -g)
  add_link_options(-fsanitize=${ODL_FUZZ_SANITIZERS})
endif()

if(WIN32)
  # Nothing but the system DLLs and the host libraries is to be found at load time.
  add_link_options(-static -static-libgcc -static-libstdc++)
elseif(NOT ODL_SANITIZE AND NOT ODL_FUZZ)
  # Start-up: loading and binding the shared C++ runtime is half a millisecond of every run of
  # the tool, a third of a short one. Each product carries the part of it that it uses, kept
  # inside (no interface of ours passes exceptions or streams between libraries), so that a
  # plug-in in a host's process never binds to the host's C++ runtime or the host to ours. Each
  # shared library gives back its copy's exception pool when it is unloaded
  # (static_runtime_release.cpp). The sanitizers' runtimes take the shared one.
  add_link_options(-static-libstdc++ -static-libgcc LINKER:--exclude-libs,libstdc++.a:libgcc.a:libgcc_eh.a)
  add_library(odl_static_runtime INTERFACE)
  set(is_library "$<OR:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>>")
  target_sources(odl_static_runtime INTERFACE $<${is_library}:${CMAKE_CURRENT_LIST_DIR}/static_runtime_release.cpp>)
  link_libraries(odl_static_runtime)
  # A library's calls to its own functions go straight to them, not through the loader's table to
  # be looked up by name on their first call of every run.
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
endif()

# The Win32 API: the real one on Windows, the headless layer elsewhere.
function(odl_use_win32 target)
  if(WIN32)
    target_link_libraries(${target} PRIVATE user32 gdi32 kernel32)
  else()
    target_link_libraries(${target} PUBLIC odlwin32)
  endif()
endfunction()

# A library whose symbols stay inside the shared object it ends up in (natively; a Windows DLL
# exports only what its .def file or dllexport names): the plug-in exports OndrelPlugIn alone,
# a host library its own interface.
function(odl_hide_symbols target)
  if(NOT WIN32)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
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

# A host library's exports on Windows. A Win32 library exports its stdcall functions under their
# plain names (GetSampleValue16), while the compiler's symbols carry the argument size
# (_GetSampleValue16@16). The .def files list every export with its size: the plug-in's imports
# (src/abi/host_imports/DLLNAME.def, the one list of what the plug-in calls) and the stand-in
# host's own interface. The library exports their plain names only (--kill-at), and its import
# library, made from the same list by dlltool, binds each decorated symbol to the plain name, so
# that a caller compiled against src/abi/host_*.h imports the name an editor's library exports.
function(odl_host_exports target dllname)
  if(NOT WIN32)
    return()
  endif()
  set(entries "")
  foreach(part ${PROJECT_SOURCE_DIR}/src/abi/host_imports/${dllname}.def ${ARGN})
    file(STRINGS ${part} lines REGEX "^[ \t]+[A-Za-z_]")
    list(APPEND entries ${lines})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${part})
  endforeach()
  list(JOIN entries "\n" body)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${dllname}.def)
  file(WRITE ${def}.new "LIBRARY ${dllname}.dll\nEXPORTS\n${body}\n")
  configure_file(${def}.new ${def} COPYONLY)
  target_sources(${target} PRIVATE ${def})
  target_link_options(${target} PRIVATE -Wl,--kill-at)
  # Replaces the linker's import library, which would name the decorated symbols.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${def} --dllname ${dllname}.dll
            --output-lib $<TARGET_LINKER_FILE:${target}>
    VERBATIM)
endfunction()
