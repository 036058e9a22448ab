# Installing, as command-line tools are installed: odlflt in bin/, the plug-in and the host
# libraries in a folder of their own (lib/odlflt/), where the run paths find them from wherever
# the prefix is; the LV2 bundle in lib/lv2/ and the LADSPA library in lib/ladspa/, where hosts
# look for them, which find the host libraries they need in lib/odlflt/ the same way; the manual
# page, made from `odlflt help` by help2man; and a Debian package of all that, made by CPack.
set(ODL_INSTALL_LIBDIR lib/odlflt)
set(ODL_INSTALLED_LIBRARIES odlflt32 odlkrn32 odlusr32 odlsig32 odlwin32)

# $ORIGIN: relative to the file itself, so that the prefix can be anywhere. Each library carries
# its own, because a run path serves only the direct needs of the file that holds it.
set_target_properties(odlflt PROPERTIES INSTALL_RPATH "$ORIGIN/../${ODL_INSTALL_LIBDIR}")
# The build tree lays the libraries out as they are installed (lib/odlflt/ beside bin/, lib/lv2/
# and lib/ladspa/), so that each file is built with the run path it is installed with. Left to
# edit a run path at install, CMake would end the build tree's with an empty entry to make room,
# and the loader reads an empty entry as the current folder: every start of the tool searched it
# for each library it needs (a hundred failed opens), and would load one planted there.
set_target_properties(${ODL_INSTALLED_LIBRARIES} PROPERTIES LIBRARY_OUTPUT_DIRECTORY
                                                            ${CMAKE_BINARY_DIR}/${ODL_INSTALL_LIBDIR})
set_target_properties(odlflt ${ODL_INSTALLED_LIBRARIES} odlflt_lv2 odlflt_ladspa PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
set_target_properties(${ODL_INSTALLED_LIBRARIES} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS odlflt RUNTIME DESTINATION bin)
install(TARGETS ${ODL_INSTALLED_LIBRARIES} LIBRARY DESTINATION ${ODL_INSTALL_LIBDIR})

set_target_properties(odlflt_lv2 PROPERTIES INSTALL_RPATH "$ORIGIN/../../odlflt")
install(TARGETS odlflt_lv2 LIBRARY DESTINATION lib/lv2/odlflt.lv2)
install(FILES ${ODL_LV2_TTL} DESTINATION lib/lv2/odlflt.lv2)
# Debian's sox looks in lib/MULTIARCH/ladspa alone, ffmpeg and applyplugin in lib/ladspa: a link
# there to the library serves sox. $ORIGIN is the folder the library was opened from, the link's,
# so the run path names the host libraries from both.
set_target_properties(odlflt_ladspa PROPERTIES INSTALL_RPATH "$ORIGIN/../odlflt:$ORIGIN/../../odlflt")
install(TARGETS odlflt_ladspa LIBRARY DESTINATION lib/ladspa)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(ODL_SOX_LADSPA_LINK ${CMAKE_BINARY_DIR}/sox-ladspa/odlflt.so)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/sox-ladspa)
  file(CREATE_LINK ../../ladspa/odlflt.so ${ODL_SOX_LADSPA_LINK} SYMBOLIC)
  install(FILES ${ODL_SOX_LADSPA_LINK} DESTINATION lib/${CMAKE_LIBRARY_ARCHITECTURE}/ladspa)
endif()

find_program(ODL_HELP2MAN help2man)
if(ODL_HELP2MAN)
  set(ODL_MANUAL ${CMAKE_BINARY_DIR}/man/odlflt.1)
  set(ODL_MANUAL_SECTIONS ${CMAKE_BINARY_DIR}/man/eq-controls.h2m)
  set(ODL_MANUAL_SCRIPT ${PROJECT_SOURCE_DIR}/tools/odlflt/manual_sections.sh)
  add_custom_command(OUTPUT ${ODL_MANUAL}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${ODL_MANUAL_SCRIPT} $<TARGET_FILE:odlflt> ${ODL_MANUAL_SECTIONS}
    COMMAND ${ODL_HELP2MAN} --no-info --help-option=help --version-option=--version
            "--name=runs the EQ processes of the ODLFLT32 filter plug-in over sound files"
            --include=${ODL_MANUAL_SECTIONS} --output=${ODL_MANUAL} $<TARGET_FILE:odlflt>
    COMMAND gzip -9nf ${ODL_MANUAL}
    DEPENDS odlflt odlflt32 ${ODL_MANUAL_SCRIPT}
    COMMENT "Making the manual page of odlflt from its help text"
    VERBATIM)
  add_custom_target(odlflt_manual ALL DEPENDS ${ODL_MANUAL}.gz)
  install(FILES ${ODL_MANUAL}.gz DESTINATION share/man/man1)
else()
  message(WARNING "help2man not found: odlflt is built and installed without its manual page")
endif()

# Completion of commands, processes, control names and preset names in bash.
install(FILES ${PROJECT_SOURCE_DIR}/tools/odlflt/odlflt-completion.bash
        DESTINATION share/bash-completion/completions RENAME odlflt)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME odlflt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "EQ filter plug-in, the command-line host that runs it, and its EQs as LV2 and LADSPA plug-ins")
set(CPACK_PACKAGE_DESCRIPTION
    "odlflt runs the Parametric, Graphic and Paragraphic EQ processes of the ODLFLT32 filter plug-in over sound files, one or many at once, on a stand-in for the audio editor's host libraries, and offers the same three EQs as LV2 and LADSPA plug-ins for other hosts.")
set(CPACK_PACKAGE_CONTACT "odlflt maintainers <odlflt@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# Depends on the libraries' packages as dpkg-shlibdeps finds them, and on those the tool and the
# signal library open only when a run needs them, which no file names as needed: libsndfile
# (every file but a plain WAV file), FFTW (the FFT convolution) and libpng (odlflt view).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsndfile1, libfftw3-double3, libpng16-16")
# The hosts the README shows the plug-ins in; none is needed by the tool itself.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg, sox, lv2file, lilv-utils, jalv, jackd2, ardour, audacity")
set(CPACK_STRIP_FILES ON)
# No maintainer scripts. CPack would add an ldconfig call for libraries below /usr/lib, which ours
# (in a folder of their own, found by run path) do not need; and a package with a postrm script
# stays in dpkg's "rc" state after removal, waiting for a purge to run it. Naming a postinst and
# a postrm among the control files turns the generated ones off; there are none to add.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/no-maintainer-scripts/postinst"
                                       "${CMAKE_BINARY_DIR}/no-maintainer-scripts/postrm")
include(CPack)
