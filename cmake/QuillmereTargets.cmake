# Helpers that keep the per-folder targets uniform.

set(QM_WARNINGS -Wall -Wextra)

# Precompiled headers: the standard and boost.serialization headers nearly every file includes, parsed once per
# target instead of once per file. No archive headers: a class export instantiates its serialisation for every
# archive included before it, and some classes are serialised through some archives only.
option(QM_PCH "Precompile the common headers" ON)
set(QM_PCH_STD <algorithm> <cstdint> <cstdlib> <cmath> <functional> <map> <memory> <set> <sstream> <string>
               <utility> <vector>)
set(QM_PCH_BOOST <boost/serialization/access.hpp> <boost/serialization/base_object.hpp>
                 <boost/serialization/nvp.hpp> <boost/serialization/shared_ptr.hpp>
                 <boost/serialization/string.hpp> <boost/serialization/vector.hpp>)
# The scene and location bases most of the game and its tests build on.
set(QM_PCH_GAME "${CMAKE_SOURCE_DIR}/scene/Scene.h" "${CMAKE_SOURCE_DIR}/scene/Clip.h"
                "${CMAKE_SOURCE_DIR}/game/core/GamesBase.h")

# The test programs build a few files to a unit: gtest, boost.serialization and the game's headers are then parsed
# once per unit instead of once per file. Turn it off to build them file by file, when a unit's error message hides
# which file it came from.
option(QM_UNITY_TESTS "Build the test programs' files several to a unit" ON)
set(QM_UNITY_TESTS_BATCH 8 CACHE STRING "Files per unit of the test programs")

function(qm_unity_tests target)
  if(QM_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QM_UNITY_TESTS_BATCH})
    # A test deriving from a fixture in an anonymous namespace warns once its file is included in a unit; compiled
    # on its own, the same file does not, as GCC spares a main file's own types.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

function(qm_precompile target)
  if(QM_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# ccache hashes a precompiled header by its contents only when told that its defines and time macros may be
# ignored.
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

# An OBJECT library from every .cpp below the given source folders.
function(qm_object_library name)
  set(srcs)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "_main\\.cpp$")
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_stub.cpp)
    file(WRITE ${stub} "// empty until its folders hold sources\n")
    set(srcs ${stub})
  endif()
  add_library(${name} OBJECT ${srcs})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
endfunction()

# A layer above the platform: the object library of its folders, linked to the layer below it (usage requirements
# only: object libraries pass on no objects), its precompiled header taken from another layer when PCH_FROM names
# one. QM_LAYERS lists the layers from the bottom up.
function(qm_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BELOW;PCH_FROM" "")
  qm_object_library(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PUBLIC ${arg_BELOW})
  if(arg_PCH_FROM AND QM_PCH)
    target_precompile_headers(${name} REUSE_FROM ${arg_PCH_FROM})
  endif()
  set(QM_LAYERS ${QM_LAYERS} ${name} PARENT_SCOPE)
endfunction()

set(QM_LAYERS qm_platform)

# Each layer once more as a shared library of its own objects, linked to the libraries of the layers below it and
# nothing else, with no symbol left undefined: a call from a layer into one above it then fails the build at this
# link, as an include into one above fails the include check (qm_layering_check). The programs still link the
# object libraries (qm_link_all); these libraries exist for the check.
function(qm_layer_link_checks)
  set(below)
  foreach(layer IN LISTS QM_LAYERS)
    add_library(${layer}_linked SHARED)
    # A direct link takes the layer's objects; the layers below it pass on their outside libraries only.
    target_link_libraries(${layer}_linked PRIVATE ${layer} ${below})
    target_link_options(${layer}_linked PRIVATE -Wl,--no-undefined)
    set_target_properties(${layer}_linked PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layers)
    list(APPEND below ${layer}_linked)
  endforeach()
endfunction()

# The include check (tests/check_layering.cmake) as a step of the build, over the given folders: it runs again when
# one of their sources changes, and every layer compiles after it, so an upward include fails the build before any
# compiler sees it.
function(qm_layering_check script)
  set(globs)
  foreach(folder IN LISTS ARGN)
    foreach(pattern *.cpp *.cc *.cxx *.c *.h *.hh *.hpp *.hxx *.inl *.ipp *.inc *.tpp)
      list(APPEND globs ${CMAKE_SOURCE_DIR}/${folder}/${pattern})
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  set(stamp ${CMAKE_BINARY_DIR}/layering.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -P ${script}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${script} ${CMAKE_SOURCE_DIR}/CMakeLists.txt ${sources}
                     COMMENT "Checking the includes between the layers"
                     VERBATIM)
  add_custom_target(qm_layering ALL DEPENDS ${stamp})
  foreach(layer IN LISTS QM_LAYERS)
    add_dependencies(${layer} qm_layering)
  endforeach()
endfunction()

# Links every layer's objects into an executable: each object library directly, as only a direct link takes its
# objects.
function(qm_link_all target)
  target_link_libraries(${target} PRIVATE ${QM_LAYERS})
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
endfunction()

# What the tests' game boot (tests/support/GameBoot.cpp and its neighbours) is compiled with, wherever it is built:
# the tests' support library and the fuzz targets' booted game.
function(qm_game_boot_definitions target)
  target_compile_definitions(${target} PRIVATE QM_PICTURE_MEMO_DIR="${CMAKE_BINARY_DIR}/picture-memo"
                                               QM_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()
