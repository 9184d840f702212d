# cmake -DGENERATOR=<GenerateItemTypeTable.cmake> -DWORK=<scratch folder> -P CheckItemTypeList.cmake
#
# Each row is a broken item-type list, its lines separated by "/", then "=" and the error the
# generator must give for it.

cmake_minimum_required(VERSION 3.25)

set(rows
  "0 A/2 B=\"2 B\" does not start with the next id, 1"
  "1 A=\"1 A\" does not start with the next id, 0"
  "0 A/1 a=the name \"a\" is listed twice (names ignore case)"
  "0 A/1 [A]=the constant \"A\" is listed twice"
  "0 [A]/1 [A]=the constant \"A\" is listed twice"
  "0 B-C=\"B-C\" in \"0 B-C\" is neither a name nor a [name]"
  "0 [_A]=\"[_A]\" in \"0 [_A]\" is neither a name nor a [name]"
  "# a comment alone=no item type")

file(MAKE_DIRECTORY "${WORK}")
set(failures "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "=.*$" "" text "${row}")
  string(REGEX REPLACE "^[^=]*=" "" expected "${row}")
  string(REPLACE "/" "\n" text "${text}")
  file(WRITE "${WORK}/list.txt" "${text}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLIST=${WORK}/list.txt -DHEADER=${WORK}/ItemTypeIds.h
            -DSOURCE=${WORK}/ItemTypeIds.cpp -P ${GENERATOR}
    RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  string(FIND "${error}" "list.txt: ${expected}" found)
  if(result EQUAL 0 OR found EQUAL -1)
    string(APPEND failures "\n  ${text}: wanted \"${expected}\", got (${result}) ${error}")
  endif()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "The generator took a broken list:${failures}")
endif()
message(STATUS "Every broken list was refused")
