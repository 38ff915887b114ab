# The layer check on small trees: a clean one passes, each kind of bad include fails with the
# file, the include and the rule named.
#   cmake -DCHECK=<cmake/check_layers.cmake> -DWORK=<scratch dir> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

# Four libraries: core links input; game links both; level links game (and so the rest).
set(base_map [=[
set(LAYER_TARGETS core input game level)
set(LAYER_FOLDERS_core engine/core)
set(LAYER_FOLDERS_input engine/input)
set(LAYER_FOLDERS_game game)
set(LAYER_FOLDERS_level level)
set(LAYER_SEES_core input)
set(LAYER_SEES_input "")
set(LAYER_SEES_game core input)
set(LAYER_SEES_level game core input)
set(LAYER_FILE_engine/core/world.cpp core)
set(LAYER_FILE_game/app.cpp game)
]=])
set(base_files
  engine/input/input.h [=[#pragma once]=]
  engine/core/world.h [=[#include "engine/input/input.h"
#include <vector>]=]
  engine/core/world.cpp [=[#include "engine/core/world.h"]=]
  game/app.h [=[#include "engine/core/world.h"]=]
  game/app.cpp [=[#include "game/app.h"]=]
  level/level.h [=[#include "game/app.h"]=])

set(failures 0)
# Writes <path> <text> pairs under <dir> (no semicolons in a text: it is a list item).
function(write_files dir)
  list(LENGTH ARGN n)
  if(n EQUAL 0)
    return()
  endif()
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARGN ${i} path)
    list(GET ARGN ${j} text)
    file(WRITE ${dir}/${path} "${text}\n")
  endforeach()
endfunction()

# layer_case(<name> EXPECT PASS|<regex> [MAP <lines>] [FILES <path> <text> ...]
#            [ASSETS <path> <text> ...])
function(layer_case name)
  cmake_parse_arguments(C "" "EXPECT;MAP" "FILES;ASSETS" ${ARGN})
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  write_files(${dir}/src ${base_files} ${C_FILES})
  write_files(${dir}/assets ${C_ASSETS})
  file(WRITE ${dir}/map.cmake "set(LAYER_SOURCE_ROOT \"${dir}/src\")\nset(LAYER_ASSETS_ROOT \"${dir}/assets\")\n"
                              "${base_map}\n${C_MAP}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMAP=${dir}/map.cmake -P ${CHECK}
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

# The engine never names what the game owns: its string constants, and the scenes, templates
# and records of its data; in code or in a comment.
layer_case(engine_names_a_game_constant
  FILES game/app.h [=[inline constexpr std::string_view kMusic = "bgm"  // the game's music]=]
        engine/core/world.cpp [=[auto& music = clip("bgm")]=]
  EXPECT "src/engine/core/world.cpp: \"bgm\": rule 'names': engine code never names what the game owns \\(src/game/app.h\\)")

layer_case(engine_names_the_games_data
  ASSETS scenes/Arena.json [=[{"scene": "Arena", "objects": []}]=]
         templates/Props.json [=[{"templates": [{"template": "Crate", "root": {"name": "Lid"}}]}]=]
         records/materials.json [=[{"assets": [{"type": "Material", "name": "Trunk"}, {"type": "Material", "name": "Leaf"}]}]=]
  FILES engine/core/world.cpp [=[// Loads "Arena" first.
auto box = make("Crate", "Lid")
auto wood = material("Leaf")]=]
  EXPECT "world.cpp: \"Arena\": rule 'names'.*assets/scenes/Arena.json.*world.cpp: \"Crate\": rule 'names'.*assets/templates/Props.json.*world.cpp: \"Leaf\": rule 'names'.*assets/records/materials.json")

# An object's name inside a template is no name of the game's; a shared word is the engine's too;
# the game itself may spell its names.
layer_case(names_the_engine_may_spell
  MAP "set(LAYER_SHARED_NAMES Main)"
  ASSETS scenes/Main.json [=[{"scene": "Main", "objects": []}]=]
         templates/Props.json [=[{"template": "Crate", "root": {"name": "Lid"}}]=]
  FILES engine/core/world.cpp [=[constexpr const char* kRoles[] = {"Main", "Lid"}]=]
        game/app.cpp [=[#include "game/app.h"
auto crate = spawn("Crate")]=]
  EXPECT PASS)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
