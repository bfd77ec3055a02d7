# The layering of the source folders: every include from one layer into another follows an arrow listed below, and
# every listed arrow points down; SDL, OpenGL and POSIX headers appear only in platform/; no source folder includes
# the tests' code (test doubles live in tests/support/, never in the game). Every file of C++ the layers and tools
# hold is read (.cpp, .h, .inl and kin), an include is taken as written and, when it names a file beside the
# includer ("../game/core/X.h"), as that file; a top folder of sources that is in no layer and not listed as
# outside them fails too. The build runs this check (qm_layering) before it compiles a layer; the calls are checked
# by the link of each layer on its own (qm_layer_link_checks in cmake/QuillmereTargets.cmake).
#   cmake -DSRC=<source tree> -P check_layering.cmake
cmake_minimum_required(VERSION 3.25)

# The layers from the bottom up. A file belongs to its top folder, or under game/ to its second one.
set(layers platform base bindings graphics Renderer resources sound widgets scene app
           game/profile game/core game/frontend game/minigames game/locations)

# The arrows: the layers each layer includes. A new arrow is added here, and only downwards.
set(arrows_platform)
set(arrows_base platform)
set(arrows_bindings)
set(arrows_graphics platform base)
set(arrows_Renderer platform base graphics)
set(arrows_resources base graphics)
set(arrows_sound platform base resources)
set(arrows_widgets base graphics resources)
set(arrows_scene base bindings graphics resources sound widgets)
set(arrows_app platform base graphics Renderer resources sound widgets scene)
set(arrows_game_profile base graphics resources app)
set(arrows_game_core base bindings graphics resources sound widgets scene app game/profile)
set(arrows_game_frontend base bindings graphics resources sound widgets scene app game/profile game/core)
set(arrows_game_minigames base bindings graphics resources sound widgets scene app game/profile game/core
                          game/frontend)
set(arrows_game_locations base bindings graphics resources sound widgets scene app game/profile game/core
                          game/frontend game/minigames)

# Folders outside the layers that the platform rule covers too.
set(other_folders tools)
# Top folders that hold no code of the game or its tools (the tests, benchmarks and fuzz targets drive every layer).
set(outside_folders tests bench fuzz docs scripts cmake)
# What counts as C++.
set(source_globs *.cpp *.cc *.cxx *.c *.h *.hh *.hpp *.hxx *.inl *.ipp *.inc *.tpp)

set(platform_headers
    "SDL|SDL2/|unistd\\.h|pthread\\.h|dlfcn\\.h|fcntl\\.h|dirent\\.h|signal\\.h|sys/|GL/|poll\\.h|termios\\.h")

# The layer of an included or including path, empty outside the layers.
function(layer_of path out)
  if(path MATCHES "^game/([^/]+)/")
    set(layer "game/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([^/]+)/")
    set(layer "${CMAKE_MATCH_1}")
  else()
    set(layer "")
  endif()
  if(NOT layer IN_LIST layers)
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

function(arrows_of layer out)
  string(REPLACE "/" "_" key "${layer}")
  set(${out} "${arrows_${key}}" PARENT_SCOPE)
endfunction()

set(faults)

# Every listed arrow points down.
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} from)
  arrows_of(${layer} allowed)
  foreach(to IN LISTS allowed)
    list(FIND layers ${to} below)
    if(below LESS 0 OR NOT below LESS from)
      list(APPEND faults "the table lets ${layer} include ${to}, which is not a layer below it")
    endif()
  endforeach()
endforeach()

# A new folder of the game takes its place among the layers first.
file(GLOB game_folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/game/*)
foreach(folder IN LISTS game_folders)
  if(IS_DIRECTORY ${SRC}/${folder} AND NOT folder IN_LIST layers)
    list(APPEND faults "${folder} is in no layer")
  endif()
endforeach()

# A new top folder of sources takes its place among the layers too (build folders, with their CMakeCache.txt, and
# hidden ones are no sources).
file(GLOB top_folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(folder IN LISTS top_folders)
  if(NOT IS_DIRECTORY ${SRC}/${folder} OR folder MATCHES "^\\." OR EXISTS ${SRC}/${folder}/CMakeCache.txt)
    continue()
  endif()
  if(folder IN_LIST layers OR folder IN_LIST other_folders OR folder IN_LIST outside_folders OR folder STREQUAL "game")
    continue()
  endif()
  set(globs ${source_globs})
  list(TRANSFORM globs PREPEND ${SRC}/${folder}/)
  file(GLOB_RECURSE found ${globs})
  if(found)
    list(APPEND faults "${folder}/ holds sources but is in no layer")
  endif()
endforeach()

set(scanned ${layers} ${other_folders})
foreach(folder IN LISTS scanned)
  set(globs ${source_globs})
  list(TRANSFORM globs PREPEND ${SRC}/${folder}/)
  file(GLOB_RECURSE sources RELATIVE ${SRC} ${globs})
  foreach(source IN LISTS sources)
    layer_of(${source} from)
    get_filename_component(source_dir ${source} DIRECTORY)
    file(STRINGS ${SRC}/${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      # A path from the includer's folder that names a file there is that file, by its path from the top.
      if(included MATCHES "^\\.\\.?/" OR NOT included MATCHES "/")
        get_filename_component(beside "${SRC}/${source_dir}/${included}" ABSOLUTE)
        if(EXISTS "${beside}")
          file(RELATIVE_PATH beside_path ${SRC} "${beside}")
          if(NOT beside_path MATCHES "^\\.\\./")
            set(included "${beside_path}")
          endif()
        endif()
      endif()
      if(NOT from STREQUAL "platform" AND included MATCHES "^(${platform_headers})")
        list(APPEND faults "${source} includes the platform header ${included} (only platform/ may)")
      endif()
      if(NOT from)
        continue()
      endif()
      if(included MATCHES "^(tests|support)/")
        list(APPEND faults "${source} includes the tests' ${included}")
        continue()
      endif()
      layer_of("${included}" to)
      if(NOT to OR to STREQUAL from)
        continue()
      endif()
      arrows_of(${from} allowed)
      if(NOT to IN_LIST allowed)
        string(REPLACE ";" " " allowed_text "${allowed}")
        list(APPEND faults "${source} includes ${included}: ${from} may include only ${allowed_text}")
      endif()
    endforeach()
  endforeach()
endforeach()

# The rows headers of the locations are read by qm-data's scene writers too, which build no location from them:
# they include the standard library and the row types only (the items' among them, game/core/ItemRows.h), so the
# data never depends on the game's classes.
file(GLOB rows_headers RELATIVE ${SRC} ${SRC}/game/locations/*Rows.h ${SRC}/game/core/ItemRows.h)
foreach(source IN LISTS rows_headers)
  file(STRINGS ${SRC}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "game/(locations/SceneRows|core/ItemRows)\\.h")
      list(APPEND faults
           "${source} is a rows header and may include only game/locations/SceneRows.h or game/core/ItemRows.h: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " faults "${faults}")
  message(FATAL_ERROR "${count} layering faults:\n  ${faults}\n")
endif()
