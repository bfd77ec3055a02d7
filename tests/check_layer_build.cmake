# An upward include and an upward call each fail the build: a small project of three layers (tests/layering/), built
# with the game's layer functions, builds as it is, and fails with the planted include named by the include check and
# the planted call named by the link of its layer.
#   cmake -DQM_ROOT=<source tree> -DSCRATCH=<empty folder> -DGENERATOR=<generator> -DCXX=<compiler>
#         -P check_layer_build.cmake
cmake_minimum_required(VERSION 3.25)

set(src ${SCRATCH}/src)
set(bin ${SCRATCH}/build)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${src}/platform ${src}/base ${src}/app)
configure_file(${QM_ROOT}/tests/layering/CMakeLists.txt ${src}/CMakeLists.txt COPYONLY)
file(WRITE ${src}/platform/Clock.cpp "int PlatformTicks() { return 7; }\n")
file(WRITE ${src}/base/Low.h "#pragma once\nint LowAnswer();\n")
set(low "#include \"base/Low.h\"\nint PlatformTicks();\nint LowAnswer() { return PlatformTicks(); }\n")
file(WRITE ${src}/base/Low.cpp "${low}")
file(WRITE ${src}/app/High.h "#pragma once\nint HighAnswer();\n")
file(WRITE ${src}/app/High.cpp
     "#include \"app/High.h\"\n#include \"base/Low.h\"\nint HighAnswer() { return LowAnswer() + 1; }\n")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${bin} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
                        -DQM_ROOT=${QM_ROOT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the small project does not configure:\n${output}")
endif()

function(build out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${bin} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${output}" PARENT_SCOPE)
endfunction()

build(result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the small project without a planted fault does not build:\n${text}")
endif()

set(faults)
# Each plant: what base/Low.cpp becomes, and what the failed build must say. (C++ holds semicolons, so no lists.)
set(plant_include "#include \"app/High.h\"\n${low}")
set(said_include "base/Low.cpp includes app/High.h")
set(plant_call "${low}int HighAnswer();\nint LowTwice() { return HighAnswer() * 2; }\n")
set(said_call "HighAnswer")
foreach(name include call)
  file(WRITE ${src}/base/Low.cpp "${plant_${name}}")
  build(result text)
  file(WRITE ${src}/base/Low.cpp "${low}")
  string(FIND "${text}" "${said_${name}}" named)
  if(result EQUAL 0 OR named LESS 0)
    list(APPEND faults "the planted ${name} (result ${result}, \"${said_${name}}\" expected):\n${text}")
  endif()
endforeach()

# And once the plants are gone it builds again.
build(result text)
if(NOT result EQUAL 0)
  list(APPEND faults "the small project does not build again without the plants:\n${text}")
endif()

if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}")
endif()
