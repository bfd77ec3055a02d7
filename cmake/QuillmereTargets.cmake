# Helpers that keep the per-folder targets uniform.

set(QM_WARNINGS -Wall -Wextra)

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

# Links every layer's objects into an executable.
function(qm_link_all target)
  target_link_libraries(${target} PRIVATE qm_engine qm_platform)
  if(TARGET qm_game)
    target_link_libraries(${target} PRIVATE qm_game)
  endif()
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
endfunction()
