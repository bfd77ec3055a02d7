# Fails when code outside platform/ includes SDL or POSIX headers, or when platform/ includes the engine.
set(folders base app widgets graphics Renderer resources sound scene bindings game tools)

# Appends to out the files of the folders holding an include that matches pattern.
function(find_includes out pattern)
  set(found)
  foreach(f ${ARGN})
    file(GLOB_RECURSE srcs ${SRC}/${f}/*.cpp ${SRC}/${f}/*.h ${SRC}/${f}/*.hpp)
    foreach(s ${srcs})
      file(STRINGS ${s} lines REGEX "#[ \t]*include[ \t]*${pattern}")
      if(lines)
        list(APPEND found "${s}: ${lines}")
      endif()
    endforeach()
  endforeach()
  if(found)
    string(REPLACE ";" "\n" found "${found}")
    set(${out} "${${out}}${found}\n" PARENT_SCOPE)
  endif()
endfunction()

set(platform_outside)
find_includes(platform_outside
  "[<\"](SDL|SDL2/|unistd\\.h|pthread\\.h|dlfcn\\.h|fcntl\\.h|dirent\\.h|signal\\.h|sys/|GL/|poll\\.h|termios\\.h)"
  ${folders})
# The platform layer stands below the engine: it includes nothing of it.
string(REPLACE ";" "|" engine "${folders}")
set(engine_inside)
find_includes(engine_inside "\"(${engine})/" platform)

if(platform_outside)
  message(FATAL_ERROR "platform headers outside platform/:\n${platform_outside}")
endif()
if(engine_inside)
  message(FATAL_ERROR "engine headers inside platform/:\n${engine_inside}")
endif()
