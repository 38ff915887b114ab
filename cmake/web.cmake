# The WebAssembly build (scripts/web runs it through emcmake). Libraries come from build-web/prefix
# (built by scripts/web from Debian's source packages, found through pkg-config); the header-only
# ones are Debian's own headers, reached through a folder that links only them, so no host header
# leaks into the wasm build.
# -Wshadow=local is GCC's; emcc is clang.
get_property(options DIRECTORY PROPERTY COMPILE_OPTIONS)
list(REMOVE_ITEM options -Wshadow=local)
set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${options} -Wshadow)
set(YOINK_TESTS OFF)
set(YOINK_BENCH OFF)
find_package(PkgConfig REQUIRED)

set(web_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir fmt spdlog glm nlohmann toml++ CLI tweeny)
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()
function(yoink_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${web_headers})
  target_compile_definitions(${target} INTERFACE ${ARGN})
endfunction()
yoink_web_headers(fmt::fmt FMT_HEADER_ONLY)
yoink_web_headers(spdlog::spdlog SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY SPDLOG_NO_THREAD_ID)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
yoink_web_headers(glm::glm)
yoink_web_headers(nlohmann_json::nlohmann_json)
yoink_web_headers(tomlplusplus::tomlplusplus)
set(TWEENY_INCLUDE_DIR ${web_headers} CACHE PATH "tweeny headers" FORCE)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

include(cmake/yoink_library.cmake)
# The engine's layers that need no window, GL or sound device.
foreach(module input core data prefs anim physics physics2d tween)
  add_subdirectory(src/engine/${module})
endforeach()
# A first page: the engine's world with Bullet and the SQLite preference store, run by the
# browser's animation frames.
add_executable(yoink_web_core web/core_page.cpp)
target_link_libraries(yoink_web_core PRIVATE yoink_engine_physics yoink_engine_prefs)
target_link_options(yoink_web_core PRIVATE -sALLOW_MEMORY_GROWTH=1 -sMODULARIZE=0 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall)
configure_file(web/core_page.html ${PROJECT_BINARY_DIR}/core_page.html COPYONLY)
yoink_finish_libraries()
