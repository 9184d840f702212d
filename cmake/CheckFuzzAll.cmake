# Fails unless the build's fuzz_all target builds a fuzz target for every "<name>Fuzz.cpp" of the
# fuzz folder.
#   cmake -DNINJA=<ninja> -DBUILD=<build folder> -DFOLDER=<fuzz sources> -DOUTPUT=<their folder in
#         the build> -P CheckFuzzAll.cmake
cmake_minimum_required(VERSION 3.25)

# The direct inputs of a Ninja target, as paths in the build folder.
function(direct_inputs target out)
  execute_process(COMMAND ${NINJA} -C ${BUILD} -t query ${target}
                  OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The build has no target ${target}")
  endif()
  string(REGEX REPLACE "\n  outputs:.*" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(inputs "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^    (.+)$")
      list(APPEND inputs "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${inputs}" PARENT_SCOPE)
endfunction()

# CMake names the target "fuzz_all" and its folder's copy "<folder>/fuzz_all".
direct_inputs(fuzz_all inputs)
set(built "")
foreach(input IN LISTS inputs)
  if(input MATCHES "/fuzz_all$")
    direct_inputs(${input} more)
    list(APPEND built ${more})
  else()
    list(APPEND built ${input})
  endif()
endforeach()

file(GLOB sources RELATIVE ${FOLDER} ${FOLDER}/*Fuzz.cpp)
set(missing "")
foreach(source IN LISTS sources)
  string(REGEX REPLACE "\\.cpp$" "" name "${source}")
  if(NOT "${OUTPUT}/${name}" IN_LIST built)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " names)
  message(FATAL_ERROR "fuzz_all leaves out: ${names}")
endif()
list(LENGTH sources count)
message(STATUS "fuzz_all builds all ${count} fuzz targets")
