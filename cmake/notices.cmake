# The third-party notices of one executable (packaging/notices.py): the full texts in TEXT and the
# short list the settings panel shows, compiled into TARGET (src/notices.cpp). Made at every build
# from what dpkg has installed (or, for the web, from the sources PREFIX was built from), and
# rewritten only when a version changed.
find_program(PYTHON3 python3 REQUIRED)
function(yoink_add_notices target)
  cmake_parse_arguments(arg "" "BUILD;TEXT;WHERE" "PREFIX" ${ARGN})
  set(header ${PROJECT_BINARY_DIR}/generated/third_party_notices.h)
  set(prefix_arg)
  foreach(p IN LISTS arg_PREFIX)
    list(APPEND prefix_arg --web-prefix ${p})
  endforeach()
  add_custom_target(${target}_notices
    COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/packaging/notices.py --build ${arg_BUILD} ${prefix_arg}
            --text ${arg_TEXT} --header ${header} --where ${arg_WHERE}
    BYPRODUCTS ${arg_TEXT} ${header} COMMENT "" VERBATIM)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/notices.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
  add_dependencies(${target} ${target}_notices)
endfunction()
