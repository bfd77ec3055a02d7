# The game binary holds no test code: no symbol of the test doubles or of the test location, which only the test
# programs and the benchmarks link.
#   cmake -DNM=<nm> -DGAME=<path of quillmere> -P check_game_binary.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${NM} -C ${GAME} OUTPUT_VARIABLE symbols ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} cannot list ${GAME}: ${error}")
endif()
string(FIND "${symbols}" "Mivo::MivoAppBase::" found)
if(found LESS 0)
  message(FATAL_ERROR "${GAME} lists none of the game's symbols: nothing was looked at")
endif()

set(found_names)
foreach(name TTestLocation GlRecordingApi CreateGlTestWindow)
  string(FIND "${symbols}" "${name}" at)
  if(NOT at LESS 0)
    list(APPEND found_names ${name})
  endif()
endforeach()
if(found_names)
  message(FATAL_ERROR "${GAME} holds test code: ${found_names}")
endif()
