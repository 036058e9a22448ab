# Draws the plug-in's bitmaps into WORK with GENERATOR and compares them with the committed ones
# in SOURCE: a change to the drawing code must come with its regenerated bitmaps.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GENERATOR} ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bitmap generator failed (${status})")
endif()
foreach(name menu_icons style_highpass style_lowpass style_bandpass style_bandreject)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}.bmp ${SOURCE}/${name}.bmp
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name}.bmp differs from what odlflt_bitmapgen draws: build the target odlflt_bitmaps")
  endif()
endforeach()
