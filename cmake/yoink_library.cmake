# One library per source folder, each with an include root of its own.
#
#   yoink_library(<target> [INTERFACE]
#                 [SOURCES <file>...]
#                 [FOLDERS <folder>...]       folders under src/ (default: the current one)
#                 [INCLUDE_ROOT <dir>]        a folder whose headers are included by bare name
#                 [DEPS <target>...]          public: our headers include theirs
#                 [PRIVATE_DEPS <target>...]) only our sources include theirs
#
# The include root is build/include/<target>/, holding one link per folder of the library
# (build/include/yoink_engine_core/engine/core -> src/engine/core), exported PUBLIC. A file sees
# the headers of its own library and of the libraries it links, written as from src/
# ("engine/core/world.h"); a header of a library it does not link is not found. A folder that
# holds another library's folder (src/platform holds platform/events) is linked entry by entry,
# leaving the other library's folder out.
#
# Several folders for one target (FOLDERS) is for the game code while it is still one library.
# Several targets may share one folder (src/locale).
#
# Call yoink_finish_libraries() once, after every add_subdirectory: it makes the links.

set(YOINK_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

function(yoink_library name)
  cmake_parse_arguments(L "INTERFACE" "INCLUDE_ROOT" "SOURCES;FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "yoink_library(${name}): unknown arguments ${L_UNPARSED_ARGUMENTS}")
  endif()
  if(L_INTERFACE)
    if(L_SOURCES OR L_PRIVATE_DEPS)
      message(FATAL_ERROR "yoink_library(${name}): an INTERFACE library has no SOURCES or PRIVATE_DEPS")
    endif()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${name} ${L_SOURCES})
    set(scope PUBLIC)
  endif()

  if(L_INCLUDE_ROOT)
    if(L_FOLDERS)
      message(FATAL_ERROR "yoink_library(${name}): FOLDERS and INCLUDE_ROOT exclude each other")
    endif()
    target_include_directories(${name} ${scope} ${L_INCLUDE_ROOT})
  else()
    if(NOT L_FOLDERS)
      file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
      if(here STREQUAL "" OR here MATCHES "^\\.\\.")
        message(FATAL_ERROR "yoink_library(${name}): ${CMAKE_CURRENT_SOURCE_DIR} is not a folder under src/; "
                            "give FOLDERS or INCLUDE_ROOT")
      endif()
      set(L_FOLDERS ${here})
    endif()
    foreach(folder IN LISTS L_FOLDERS)
      if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder})
        message(FATAL_ERROR "yoink_library(${name}): no folder src/${folder}")
      endif()
    endforeach()
    set_property(TARGET ${name} PROPERTY YOINK_FOLDERS ${L_FOLDERS})
    set_property(GLOBAL APPEND PROPERTY YOINK_LIBRARIES ${name})
    target_include_directories(${name} ${scope} ${YOINK_INCLUDE_ROOTS}/${name})
  endif()

  if(L_DEPS)
    target_link_libraries(${name} ${scope} ${L_DEPS})
  endif()
  if(L_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE_DEPS})
  endif()
endfunction()

# Makes <link> a symbolic link to <original>, leaving a correct one alone (so its time stays).
function(_yoink_link original link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL original)
      return()
    endif()
    file(REMOVE ${link})
  elseif(EXISTS ${link})
    file(REMOVE_RECURSE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${original} ${link} SYMBOLIC)
endfunction()

# Links src/<folder> into <root>/<folder>, minus the folders in <skip> (other libraries' folders
# inside it): such a folder becomes a real directory of links to its entries.
function(_yoink_link_folder root folder skip)
  set(inner "")
  foreach(s IN LISTS skip)
    string(FIND "${s}" "${folder}/" at)
    if(at EQUAL 0)
      list(APPEND inner ${s})
    endif()
  endforeach()
  set(source ${PROJECT_SOURCE_DIR}/src/${folder})
  if(NOT inner)
    _yoink_link(${source} ${root}/${folder})
    return()
  endif()
  if(IS_SYMLINK ${root}/${folder})
    file(REMOVE ${root}/${folder})
  endif()
  file(MAKE_DIRECTORY ${root}/${folder})
  # A new file in the folder reconfigures, so it shows up in the root.
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${root}/${folder} ${root}/${folder}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST entries AND IS_SYMLINK ${root}/${folder}/${entry})
      file(REMOVE ${root}/${folder}/${entry})
    endif()
  endforeach()
  foreach(entry IN LISTS entries)
    if("${folder}/${entry}" IN_LIST inner)
      if(IS_SYMLINK ${root}/${folder}/${entry})
        file(REMOVE ${root}/${folder}/${entry})
      endif()
    elseif(IS_DIRECTORY ${source}/${entry})
      _yoink_link_folder(${root} ${folder}/${entry} "${inner}")
    else()
      _yoink_link(${source}/${entry} ${root}/${folder}/${entry})
    endif()
  endforeach()
endfunction()

function(yoink_finish_libraries)
  get_property(libraries GLOBAL PROPERTY YOINK_LIBRARIES)
  set(owned "")
  foreach(lib IN LISTS libraries)
    get_target_property(folders ${lib} YOINK_FOLDERS)
    list(APPEND owned ${folders})
  endforeach()
  list(REMOVE_DUPLICATES owned)

  foreach(lib IN LISTS libraries)
    get_target_property(folders ${lib} YOINK_FOLDERS)
    set(others ${owned})
    list(REMOVE_ITEM others ${folders})
    foreach(folder IN LISTS folders)
      _yoink_link_folder(${YOINK_INCLUDE_ROOTS}/${lib} ${folder} "${others}")
    endforeach()
  endforeach()
endfunction()
