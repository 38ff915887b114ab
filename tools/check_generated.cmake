# The debug menu is written by tools/debug_menu_scene.py from the level and skin lists: run it
# into a scratch folder, put that through the asset formatter and compare with what is checked in.
#   cmake -DSOURCE=<repo> -DWORK=<dir> -DFORMATTER=<format_assets> -P tools/check_generated.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND python3 ${SOURCE}/tools/debug_menu_scene.py --out ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "debug_menu_scene.py failed (${rc})")
endif()
execute_process(COMMAND ${FORMATTER} ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "format_assets failed on the generated files (${rc})")
endif()
foreach(file scenes/DebugMenu.json templates/DebugMenuButton.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${file} ${SOURCE}/assets/${file} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "assets/${file} is not what tools/debug_menu_scene.py writes: rerun it, then scripts/format-assets")
  endif()
endforeach()
