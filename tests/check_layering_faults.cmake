# The layering check refuses what it is there to refuse: each case plants one include in a scratch copy of the
# source folders, and the check must fail naming that file and that include. The copy as it is must pass.
#   cmake -DSRC=<source tree> -DSCRATCH=<empty folder> -P check_layering_faults.cmake
cmake_minimum_required(VERSION 3.25)

set(check ${CMAKE_CURRENT_LIST_DIR}/check_layering.cmake)

# file|the line planted in it[|what the report must say, when not "<file> includes <included>"]; a file that is not
# there is made for the case and taken away after it.
set(cases
    "base/Utils.cpp|#include \"../game/core/GamesBase.h\""
    "scene/Planted.inl|#include \"app/MivoAppBase.h\""
    "widgets/Widget.cpp|#include \"../app/WinSystem.h\""
    "addons/Planted.cpp|#include \"base/Utils.h\"|addons/ holds sources but is in no layer"
    "base/Utils.h|#include \"game/core/GamesBase.h\""
    "resources/ResourceManager.h|#include \"scene/Scene.h\""
    "graphics/Image.h|#include \"resources/ResourceManager.h\""
    "platform/Clock.h|#include \"base/Utils.h\""
    "app/MivoAppBase.h|#include \"game/profile/PlayerProfile.h\""
    "game/core/GamesBase.h|#include \"game/frontend/GameApp.h\""
    "game/frontend/GameApp.h|#include \"game/locations/LocationA.h\""
    "scene/Scene.h|#include \"tests/support/TTestLocation.h\""
    "widgets/Widget.h|#include <SDL.h>")

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
foreach(folder platform base bindings graphics Renderer resources sound widgets scene app game tools)
  file(COPY ${SRC}/${folder} DESTINATION ${SCRATCH})
endforeach()

function(run_check out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${SCRATCH} -P ${check} RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${output}" PARENT_SCOPE)
endfunction()

run_check(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check refuses the unchanged copy:\n${text}")
endif()

set(misses)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(LENGTH parts count)
  string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"]$" "\\1" included "${line}")
  get_filename_component(included_name "${included}" NAME)
  set(expected "${file} includes ")
  if(count GREATER 2)
    list(GET parts 2 expected)
    set(included_name "${expected}")
  endif()

  set(made FALSE)
  if(EXISTS ${SCRATCH}/${file})
    file(READ ${SCRATCH}/${file} kept)
  else()
    set(made TRUE)
  endif()
  file(APPEND ${SCRATCH}/${file} "${line}\n")
  run_check(result text)
  if(made)
    get_filename_component(made_dir ${SCRATCH}/${file} DIRECTORY)
    file(REMOVE ${SCRATCH}/${file})
    file(GLOB left ${made_dir}/*)
    if(NOT left)
      file(REMOVE_RECURSE ${made_dir})
    endif()
  else()
    file(WRITE ${SCRATCH}/${file} "${kept}")
  endif()

  string(FIND "${text}" "${expected}" named)
  string(FIND "${text}" "${included_name}" names_include)
  if(result EQUAL 0 OR named LESS 0 OR names_include LESS 0)
    list(APPEND misses "${file} with ${line}: result ${result}\n${text}")
  endif()
endforeach()

if(misses)
  string(REPLACE ";" "\n" misses "${misses}")
  message(FATAL_ERROR "the check let these through:\n${misses}")
endif()
