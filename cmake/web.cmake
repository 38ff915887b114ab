# The WebAssembly build (scripts/web runs it through emcmake). Libraries come from build-web/prefix
# (built by scripts/web from Debian's source packages, found through pkg-config); the header-only
# ones are Debian's own headers, reached through a folder that links only them, so no host header
# leaks into the wasm build.
# -Wshadow=local is GCC's; emcc is clang.
get_property(options DIRECTORY PROPERTY COMPILE_OPTIONS)
list(REMOVE_ITEM options -Wshadow=local)
set_property(DIRECTORY PROPERTY COMPILE_OPTIONS ${options} -Wshadow)
# Built for speed: -Oz played the game at half the speed of -O3 for 10 % less brotli'd wasm (about
# 110 KiB; the first load stays under 1.5 MiB). Floating point is the same at any level (scripts/web
# check holds the page's bot to the desktop's JSON).
set(CMAKE_C_FLAGS_RELEASE "-O3 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O3 -DNDEBUG")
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
yoink_web_headers(CLI11::CLI11)
yoink_web_headers(PkgConfig::FONTCONFIG)  # the page ships its font; no fontconfig
# Only the desktop's crash symbols and event uploads use these; their sources stay out below.
add_library(PkgConfig::LIBDW INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)  # GLES 3.0 through the shim
target_include_directories(PkgConfig::EPOXY INTERFACE ${PROJECT_SOURCE_DIR}/web/shim)
add_library(yoink_web_stb STATIC web/stb_impl.c)
target_include_directories(yoink_web_stb SYSTEM PUBLIC ${web_headers})
add_library(PkgConfig::STB ALIAS yoink_web_stb)
file(CREATE_LINK /usr/include/stb ${web_headers}/stb SYMBOLIC)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# What the subfolders ask pkg-config or find_package for: the wasm prefix's, or the stand-ins above.
macro(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    _pkg_check_modules(${prefix} ${ARGN})
  endif()
endmacro()
macro(find_package name)
  if(NOT TARGET ${name}::${name} AND NOT name STREQUAL "tomlplusplus" AND NOT name STREQUAL "CLI11")
    _find_package(${name} ${ARGN})
  endif()
endmacro()
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

include(cmake/yoink_library.cmake)
include(cmake/bullet.cmake)
set(CMAKE_DL_LIBS "")
add_compile_options(-Wno-dollar-in-identifier-extension)
# SDL2 built from source needs two of emscripten's JS helpers its port would have pulled in.
add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sUSE_SDL=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl2_js_deps.txt)
foreach(module input core data prefs anim physics physics2d render ui tween audio fx app)
  add_subdirectory(src/engine/${module})
endforeach()
# No headless EGL in a browser.
get_target_property(render_sources yoink_engine_render SOURCES)
list(FILTER render_sources EXCLUDE REGEX "egl_context")
set_property(TARGET yoink_engine_render PROPERTY SOURCES ${render_sources} ${PROJECT_SOURCE_DIR}/web/no_headless_gl.cpp)
foreach(folder platform locale game services player level enemies ui app devtools)
  add_subdirectory(src/${folder})
endforeach()
# The platform's desktop-only parts: signal handlers and DWARF symbols, the curl uploader.
set_property(TARGET yoink_platform_crash PROPERTY SOURCES
  ${PROJECT_SOURCE_DIR}/src/platform/crash/crash_reporter.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/crash/crash_report_text.cpp ${PROJECT_SOURCE_DIR}/web/crash_web.cpp)
get_target_property(events_sources yoink_platform_events SOURCES)
list(FILTER events_sources EXCLUDE REGEX "event_uploader")
set_property(TARGET yoink_platform_events PROPERTY SOURCES ${events_sources})
# The capture command runs ffmpeg: a desktop tool.
get_target_property(devtools_sources yoink_devtools SOURCES)
list(FILTER devtools_sources EXCLUDE REGEX "capture_session")
set_property(TARGET yoink_devtools PROPERTY SOURCES ${devtools_sources})

# A first page: the engine's world with Bullet and the SQLite preference store, run by the
# browser's animation frames.
add_executable(yoink_web_core web/core_page.cpp)
target_link_libraries(yoink_web_core PRIVATE yoink_engine_physics yoink_engine_prefs)
target_link_options(yoink_web_core PRIVATE -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall)
configure_file(web/core_page.html ${PROJECT_BINARY_DIR}/core_page.html COPYONLY)

# The game, with the notices of what the page is made of (scripts/web puts the full texts beside it).
add_executable(yoink_web web/game_page.cpp web/browser_audio.cpp web/browser_haptics.cpp web/browser_uploads.cpp web/play_state.cpp
  web/sqlite_warmup.cpp web/text_warmup.cpp)
target_link_libraries(yoink_web PRIVATE yoink_devtools PkgConfig::SQLITE3)
include(cmake/notices.cmake)
list(GET CMAKE_FIND_ROOT_PATH 0 web_prefix)  # scripts/web's prefix; emscripten's toolchain appends its sysroot
# Bullet is this build's own (cmake/bullet.cmake): its stamp is in <build>/bullet.
yoink_add_notices(yoink_web BUILD web PREFIX ${web_prefix} ${PROJECT_BINARY_DIR}/bullet TEXT ${PROJECT_BINARY_DIR}/third-party-notices.txt
                  WHERE "third-party-notices.txt, beside this page")
# The assets and the font are one preloaded data file, fetched (with progress) before main runs.
set(YOINK_WEB_FONT "" CACHE FILEPATH "The font the page ships (scripts/web cuts it to the game's characters)")
set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
if(YOINK_WEB_FONT)
  list(APPEND preload "SHELL:--preload-file ${YOINK_WEB_FONT}@/fonts/yoink.ttf")
endif()
target_link_options(yoink_web PRIVATE -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,FS -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web -O3 "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/persist.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/audio_resume.js" "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/lifecycle.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/crash_report.js" "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/upload_fetch.js"
  ${preload})
# The data file is written at link time: an edited asset or font has to link the page again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET yoink_web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/persist.js
  ${PROJECT_SOURCE_DIR}/web/audio_resume.js ${PROJECT_SOURCE_DIR}/web/lifecycle.js ${PROJECT_SOURCE_DIR}/web/crash_report.js
  ${PROJECT_SOURCE_DIR}/web/upload_fetch.js
  ${PROJECT_SOURCE_DIR}/web/sdl2_js_deps.txt ${web_assets} ${YOINK_WEB_FONT})
configure_file(web/index.html ${PROJECT_BINARY_DIR}/index.html COPYONLY)
yoink_finish_libraries()
