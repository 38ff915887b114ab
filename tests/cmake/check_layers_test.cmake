# The layer check on small trees: a clean one passes, each kind of bad include fails with the
# file, the include and the rule named.
#   cmake -DCHECK=<cmake/check_layers.cmake> -DWORK=<scratch dir> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

# Three libraries: core links input; game (two folders, game and level) links both.
set(base_map [=[
set(LAYER_TARGETS core input game)
set(LAYER_FOLDERS_core engine/core)
set(LAYER_FOLDERS_input engine/input)
set(LAYER_FOLDERS_game game level)
set(LAYER_SEES_core input)
set(LAYER_SEES_input "")
set(LAYER_SEES_game core input)
set(LAYER_FILE_engine/core/world.cpp core)
set(LAYER_FILE_game/app.cpp game)
]=])
set(base_files
  engine/input/input.h [=[#pragma once]=]
  engine/core/world.h [=[#include "engine/input/input.h"
#include <vector>]=]
  engine/core/world.cpp [=[#include "engine/core/world.h"]=]
  game/app.h [=[#include "engine/core/world.h"]=]
  game/app.cpp [=[#include "game/app.h"
#include "level/level.h"]=]
  level/level.h [=[#include "game/app.h"]=])

set(failures 0)
# layer_case(<name> EXPECT PASS|<regex> [STRICT] [MAP <lines>] [FILES <path> <text> ...])
function(layer_case name)
  cmake_parse_arguments(C "STRICT" "EXPECT;MAP" "FILES" ${ARGN})
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  set(files ${base_files} ${C_FILES})
  list(LENGTH files n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET files ${i} path)
    list(GET files ${j} text)
    file(WRITE ${dir}/src/${path} "${text}\n")
  endforeach()
  file(WRITE ${dir}/map.cmake "set(LAYER_SOURCE_ROOT \"${dir}/src\")\n${base_map}\n${C_MAP}\n")
  set(strict "")
  if(C_STRICT)
    set(strict -DSTRICT=ON)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DMAP=${dir}/map.cmake ${strict} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(C_EXPECT STREQUAL "PASS")
    set(ok OFF)
    if(rc EQUAL 0)
      set(ok ON)
    endif()
  else()
    set(ok OFF)
    if(NOT rc EQUAL 0 AND out MATCHES "${C_EXPECT}")
      set(ok ON)
    endif()
  endif()
  if(ok)
    message(STATUS "ok   ${name}")
  else()
    message(NOTICE "FAIL ${name}: expected ${C_EXPECT}, got exit ${rc}:\n${out}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  endif()
endfunction()

# Folders of one library may include each other in a loop (game <-> level) until it is split.
layer_case(clean EXPECT PASS)

layer_case(upward_include
  FILES engine/input/input.h [=[#include "engine/core/world.h"]=]
  EXPECT "src/engine/input/input.h: #include \"engine/core/world.h\": rule 'links': input does not link core")

# A path relative to the file gets past include roots, not past the check.
layer_case(upward_include_by_relative_path
  FILES engine/input/input.h [=[#include "../core/world.h"]=]
  EXPECT "src/engine/input/input.h: #include \"../core/world.h\": rule 'links'")

# A file directly in src/ (main.cpp) finds its includes from src/ and is held to its links.
layer_case(file_directly_in_src
  MAP "set(LAYER_SEES_exe input)\nset(LAYER_FILE_main.cpp exe)"
  FILES main.cpp [=[#include "engine/core/world.h"]=]
  EXPECT "src/main.cpp: #include \"engine/core/world.h\": rule 'links': exe does not link core")

# Even with a link edge, the engine never includes game code.
layer_case(engine_includes_game
  MAP "set(LAYER_SEES_core input game)"
  FILES engine/core/world.cpp [=[#include "game/app.h"]=]
  EXPECT "src/engine/core/world.cpp: #include \"game/app.h\": rule 'engine'")

# Libraries that link each other still may not include each other.
layer_case(cycle_between_libraries
  MAP "set(LAYER_SEES_input core)"
  FILES engine/input/input.h [=[#include "engine/core/world.h"]=]
  EXPECT "rule 'cycle': the folders include each other in a cycle: engine/(core -> engine/input -> engine/core|input -> engine/core -> engine/input).*src/engine/input/input.h: #include \"engine/core/world.h\"")

layer_case(waived_edge
  MAP "set(LAYER_SEES_input core)\nset(LAYER_WAIVED_EDGES engine/input>engine/core)"
  FILES engine/input/input.h [=[#include "engine/core/world.h"]=]
  EXPECT PASS)

layer_case(strict_checks_folders_of_one_library STRICT
  EXPECT "rule 'cycle': the folders include each other in a cycle: (game -> level -> game|level -> game -> level)")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
