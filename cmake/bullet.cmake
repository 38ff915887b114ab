# Bullet for the desktop and the web build alike: compiled here from Debian's source package
# (`bullet`, fetched with apt-get source, Debian's patches applied) into one static library,
# `yoink_bullet`. Debian's own libbullet is an -O2 baseline shared library reached through the
# PLT; ours, optimised with a profile of the reference scene, steps it 5-7 % faster with the same
# results.
#
#   YOINK_BULLET=source|system  source (default): built here; system: Debian's shared libbullet
#                               (libbullet-dev), for comparing the two
#   YOINK_BULLET_SOURCE         an unpacked bullet source folder to build instead of fetching one
#   YOINK_DEBIAN_SOURCES        where source packages are fetched and unpacked (<build>/debian-src)
#   YOINK_BULLET_ARCH           -march for Bullet on x86-64: x86-64-v2 (SSE4.2, POPCNT: CPUs since
#                               about 2009); x86-64 is the baseline for older ones
#   YOINK_BULLET_PGO            ON (default with GCC on a native, unsanitized build): Bullet is
#                               optimised with a profile of the reference scene, recorded here
#
# The flags are chosen to keep the simulation bit for bit what Debian's build computes (the seeded
# state hashes hold): no FMA contraction, and Bullet's own SSE paths (BT_USE_SSE) stay off as
# Debian has them. LTO runs inside Bullet only: its objects are linked into one plain relocatable
# object, so the game's links stay ordinary (LTO across the whole game was slower).
set(YOINK_BULLET source CACHE STRING "Where Bullet comes from: source (Debian's source package, built here) or system")
set_property(CACHE YOINK_BULLET PROPERTY STRINGS source system)
set(YOINK_BULLET_SOURCE "" CACHE PATH "An unpacked Debian bullet source folder (empty: fetched with apt-get source)")
set(YOINK_DEBIAN_SOURCES ${PROJECT_BINARY_DIR}/debian-src CACHE PATH "Where Debian source packages are unpacked")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND NOT EMSCRIPTEN)
  set(bullet_default_arch x86-64-v2)
else()
  set(bullet_default_arch "")
endif()
set(YOINK_BULLET_ARCH "${bullet_default_arch}" CACHE STRING "-march for Bullet (x86-64-v2; x86-64 for older CPUs; empty: the compiler's default)")
# The release these sources must be: the seeded state hashes are its results.
set(YOINK_BULLET_VERSION 3.24)

if(YOINK_BULLET STREQUAL "system")
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  add_library(yoink_bullet INTERFACE)
  target_link_libraries(yoink_bullet INTERFACE PkgConfig::BULLET)
  return()
elseif(NOT YOINK_BULLET STREQUAL "source")
  message(FATAL_ERROR "YOINK_BULLET is '${YOINK_BULLET}': source or system")
endif()

# The folder of Debian's bullet source: the one given, one unpacked before, or fetched now.
function(_yoink_bullet_source out)
  set(hint "Enable Debian's source lists (scripts/setup does: a deb-src entry beside each deb one, then \
apt-get update), or give -DYOINK_BULLET_SOURCE=<an unpacked bullet source package>, or build with \
-DYOINK_BULLET=system to link Debian's libbullet-dev instead.")
  if(YOINK_BULLET_SOURCE)
    set(dir ${YOINK_BULLET_SOURCE})
  else()
    file(GLOB found LIST_DIRECTORIES true ${YOINK_DEBIAN_SOURCES}/bullet-${YOINK_BULLET_VERSION}*)
    list(FILTER found EXCLUDE REGEX "\\.(dsc|tar\\..*)$")
    if(NOT found)
      find_program(YOINK_APT_GET apt-get)
      find_program(YOINK_DPKG_SOURCE dpkg-source)
      if(NOT YOINK_APT_GET OR NOT YOINK_DPKG_SOURCE)
        message(FATAL_ERROR "Bullet is built from Debian's source package, which needs apt-get and dpkg-source "
                            "(dpkg-dev). ${hint}")
      endif()
      message(STATUS "Bullet: fetching Debian's source package into ${YOINK_DEBIAN_SOURCES}")
      file(MAKE_DIRECTORY ${YOINK_DEBIAN_SOURCES})
      # apt checks the files against the signed Sources index of the configured Debian archive.
      execute_process(COMMAND ${YOINK_APT_GET} source -qq bullet
        WORKING_DIRECTORY ${YOINK_DEBIAN_SOURCES} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
      file(GLOB found LIST_DIRECTORIES true ${YOINK_DEBIAN_SOURCES}/bullet-${YOINK_BULLET_VERSION}*)
      list(FILTER found EXCLUDE REGEX "\\.(dsc|tar\\..*)$")
      if(NOT rc EQUAL 0 OR NOT found)
        string(STRIP "${log}" log)
        message(FATAL_ERROR "Bullet's source package could not be had (apt-get source bullet: ${log}). ${hint}")
      endif()
    endif()
    list(GET found -1 dir)
  endif()
  if(NOT EXISTS ${dir}/src/btBulletDynamicsCommon.h OR NOT EXISTS ${dir}/debian/changelog)
    message(FATAL_ERROR "${dir} is not an unpacked Debian bullet source package (no src/btBulletDynamicsCommon.h "
                        "or debian/changelog). ${hint}")
  endif()
  file(STRINGS ${dir}/debian/changelog head LIMIT_COUNT 1)
  if(NOT head MATCHES "^bullet \\(${YOINK_BULLET_VERSION}[.+]")
    message(FATAL_ERROR "${dir} holds '${head}'; the game's simulation is Bullet ${YOINK_BULLET_VERSION}'s. ${hint}")
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# The .cpp files of one of Bullet's libraries, as its own CMakeLists.txt lists them.
function(_yoink_bullet_sources dir lib out)
  file(READ ${dir}/src/${lib}/CMakeLists.txt text)
  string(REGEX MATCH "SET\\(${lib}_SRCS[^)]*\\)" list "${text}")
  if(NOT list)
    message(FATAL_ERROR "${dir}/src/${lib}/CMakeLists.txt has no ${lib}_SRCS list")
  endif()
  string(REGEX REPLACE "#[^\n]*" "" list "${list}")
  string(REGEX MATCHALL "[A-Za-z0-9_/.-]+\\.cpp" files "${list}")
  list(TRANSFORM files PREPEND ${dir}/src/${lib}/)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

_yoink_bullet_source(bullet_dir)
file(STRINGS ${bullet_dir}/debian/changelog bullet_head LIMIT_COUNT 1 REGEX "^bullet \\(")
string(REGEX REPLACE "^bullet \\(([^)]*)\\).*" "\\1" bullet_version "${bullet_head}")
message(STATUS "Bullet: ${bullet_version} from ${bullet_dir}")
# Which source folder this build compiled, as scripts/web stamps its libraries (the notices read
# its debian/copyright and changelog).
file(WRITE ${PROJECT_BINARY_DIR}/bullet/.built-bullet "${bullet_dir}\n")

set(bullet_sources)
foreach(lib LinearMath BulletCollision BulletDynamics)
  _yoink_bullet_sources(${bullet_dir} ${lib} files)
  list(APPEND bullet_sources ${files})
endforeach()

# Bullet's flags replace the project's: its code is not held to our warnings, and a sanitizer or
# fuzzer build instruments our code, not the library's.
set(bullet_flags -O3 -fno-math-errno -ffp-contract=off -w)
if(YOINK_BULLET_ARCH)
  list(APPEND bullet_flags -march=${YOINK_BULLET_ARCH})
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(bullet_lto ON)
else()
  set(bullet_lto OFF)  # clang (emscripten, fuzzing): plain objects
endif()

# Profile-guided optimisation, with GCC building for the machine it runs on: Bullet is compiled
# once instrumented, a program steps the reference scene on it (tools/bullet_training), and the
# real objects are compiled with that profile; code the scene never ran keeps its plain -O3
# (-fprofile-partial-training). The profile only steers inlining, layout and the like, so the
# results stay bit for bit the same. Off where speed is not the point (sanitizers, fuzzing).
if(bullet_lto AND NOT CMAKE_CROSSCOMPILING AND NOT YOINK_SANITIZE AND NOT YOINK_FUZZ)
  set(bullet_pgo_default ON)
else()
  set(bullet_pgo_default OFF)
endif()
option(YOINK_BULLET_PGO "Optimise Bullet with a profile of the reference scene, recorded at build time (GCC)"
       ${bullet_pgo_default})
if(YOINK_BULLET_PGO AND (NOT bullet_lto OR CMAKE_CROSSCOMPILING))
  message(FATAL_ERROR "YOINK_BULLET_PGO needs GCC building for the machine it runs on")
endif()

# One of Bullet's libraries (OBJECT or STATIC), compiled with its flags and these extra ones.
function(_yoink_bullet_library target kind)
  add_library(${target} ${kind} ${bullet_sources})
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${bullet_flags} ${ARGN})
  # The dialect Debian's g++ builds it in (gnu++17).
  set_target_properties(${target} PROPERTIES CXX_STANDARD 17 CXX_EXTENSIONS ON)
  target_include_directories(${target} PRIVATE ${bullet_dir}/src)
endfunction()

if(YOINK_BULLET_PGO)
  # GCC keys each object's counts (and its static functions') to the object's name: both libraries
  # name theirs after the source file alone, so the real objects find what the instrumented ones
  # recorded.
  set(bullet_profile ${PROJECT_BINARY_DIR}/bullet/profile)
  set(bullet_profile_name -dumpdir ${PROJECT_BINARY_DIR}/bullet/objects/)
  _yoink_bullet_library(yoink_bullet_instrumented OBJECT ${bullet_profile_name} -fprofile-generate=${bullet_profile}
                        -fprofile-update=single)
  add_executable(yoink_bullet_training tools/bullet_training/bullet_training.cpp
                                       $<TARGET_OBJECTS:yoink_bullet_instrumented>)
  target_include_directories(yoink_bullet_training SYSTEM PRIVATE ${bullet_dir}/src)
  target_include_directories(yoink_bullet_training PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench/physics)
  target_link_libraries(yoink_bullet_training PRIVATE glm::glm)
  target_link_options(yoink_bullet_training PRIVATE -fprofile-generate)
  set(bullet_trained ${PROJECT_BINARY_DIR}/bullet/profile.stamp)
  add_custom_command(OUTPUT ${bullet_trained}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${bullet_profile}
    COMMAND yoink_bullet_training
    COMMAND ${CMAKE_COMMAND} -E touch ${bullet_trained}
    DEPENDS yoink_bullet_training
    COMMENT "Recording Bullet's profile on the reference scene"
    VERBATIM)
  add_custom_target(yoink_bullet_profile DEPENDS ${bullet_trained})
  set(bullet_profile_flags -fprofile-use=${bullet_profile} -fprofile-partial-training)
else()
  set(bullet_profile_name)
  set(bullet_profile_flags)
endif()

if(bullet_lto)
  _yoink_bullet_library(yoink_bullet_lto OBJECT -flto=auto ${bullet_profile_name} ${bullet_profile_flags})
  if(bullet_profile_flags)
    add_dependencies(yoink_bullet_lto yoink_bullet_profile)
  endif()
else()
  _yoink_bullet_library(yoink_bullet STATIC)
endif()

if(bullet_lto)
  # One plain object out of the LTO objects, compiled with the same flags: every program links it
  # like any other object.
  set(bullet_object ${PROJECT_BINARY_DIR}/bullet/bullet.o)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" bullet_config)
  separate_arguments(bullet_config_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${bullet_config}}")
  add_custom_command(OUTPUT ${bullet_object}
    COMMAND ${CMAKE_CXX_COMPILER} ${bullet_config_flags} ${bullet_flags} ${bullet_profile_flags} -flto=auto -r -nostdlib
            -flinker-output=nolto-rel -o ${bullet_object} $<TARGET_OBJECTS:yoink_bullet_lto>
    DEPENDS $<TARGET_OBJECTS:yoink_bullet_lto>
    COMMAND_EXPAND_LISTS
    COMMENT "Linking Bullet's objects into one (LTO)"
    VERBATIM)
  add_library(yoink_bullet STATIC ${bullet_object})
  set_property(TARGET yoink_bullet PROPERTY LINKER_LANGUAGE CXX)
endif()
target_include_directories(yoink_bullet SYSTEM INTERFACE ${bullet_dir}/src)
# Bullet's sinf, atan2f and the like must be engine/core's portable ones (the same bits on every
# target; portable_libm.cpp): core comes after Bullet on every link line, ahead of libm.
target_link_libraries(yoink_bullet INTERFACE yoink_engine_core)
