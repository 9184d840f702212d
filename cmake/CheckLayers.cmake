# cmake -DROOT=<source folder> -DMAP=<map file> [-DAREAS=<folder>;...] [-DFOLDERS=<folder>;...]
#       -P CheckLayers.cmake
#
# Fails when the #include lines of the mapped folders make a cycle between libraries. Each line of
# the map is "<folder relative to ROOT> <library>"; the folders of one library count as one, and
# includes of folders outside the map are ignored. On a cycle it prints the libraries in order,
# with one include that makes each step.
#
# With AREAS, every mapped folder below one of those folders counts as its first folder down
# (game/items/core and game/items/menu as game/items), whatever its library: each such folder must
# then be one layer, not libraries of different layers interleaved with another folder's.
#
# With FOLDERS, every mapped folder at or below one of those folders counts as itself, whatever its
# library: the folders inside one library (game/board and game/board/tutorial) must not include
# each other either, which the library graph cannot see.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT OR NOT DEFINED MAP)
  message(FATAL_ERROR "usage: cmake -DROOT=<source folder> -DMAP=<map file> -P CheckLayers.cmake")
endif()

# below_folder(folder top result): the part of folder below top ("x" or "x/y"), empty when the
# folder is top itself or lies elsewhere.
function(below_folder folder top result)
  set(below "")
  string(LENGTH "${top}/" prefixLength)
  string(SUBSTRING "${folder}/" 0 ${prefixLength} prefix)
  if(prefix STREQUAL "${top}/" AND NOT folder STREQUAL top)
    string(SUBSTRING "${folder}" ${prefixLength} -1 below)
  endif()
  set(${result} "${below}" PARENT_SCOPE)
endfunction()

file(STRINGS "${MAP}" mapLines)
set(libraries "")
set(folders "")
foreach(line IN LISTS mapLines)
  if(NOT line MATCHES "^([^ ]+) ([A-Za-z0-9_]+)$")
    message(FATAL_ERROR "${MAP}: not a \"<folder> <library>\" line: ${line}")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  set(library "${CMAKE_MATCH_2}")
  foreach(area IN LISTS AREAS)
    below_folder("${folder}" "${area}" below)
    if(below)
      string(REGEX REPLACE "/.*$" "" first "${below}")
      set(library "${area}/${first}")
    endif()
  endforeach()
  foreach(top IN LISTS FOLDERS)
    below_folder("${folder}" "${top}" below)
    if(below OR folder STREQUAL top)
      set(library "${folder}")
    endif()
  endforeach()
  if(DEFINED "libraryOf_${folder}" AND NOT libraryOf_${folder} STREQUAL library)
    message(FATAL_ERROR "${folder} belongs to two libraries, ${libraryOf_${folder}} and ${library}")
  endif()
  set("libraryOf_${folder}" "${library}")
  list(APPEND folders "${folder}")
  list(APPEND libraries "${library}")
endforeach()
list(REMOVE_DUPLICATES libraries)

# edges_<a>: the libraries a includes; example_<a>_<b>: one include that makes the edge.
foreach(folder IN LISTS folders)
  set(from "${libraryOf_${folder}}")
  file(GLOB sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${include}")
      get_filename_component(includedFolder "${included}" DIRECTORY)
      if(NOT DEFINED "libraryOf_${includedFolder}")
        continue()
      endif()
      set(to "${libraryOf_${includedFolder}}")
      if(to STREQUAL from)
        continue()
      endif()
      if(NOT DEFINED "example_${from}_${to}")
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        set("example_${from}_${to}" "${shown} includes ${included}")
        list(APPEND "edges_${from}" "${to}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Peel off libraries that include nothing still left; what remains lies on or leads into a cycle.
set(left ${libraries})
set(peeled TRUE)
while(peeled)
  set(peeled FALSE)
  foreach(library IN LISTS left)
    set(blocked FALSE)
    foreach(to IN LISTS "edges_${library}")
      if(to IN_LIST left)
        set(blocked TRUE)
        break()
      endif()
    endforeach()
    if(NOT blocked)
      list(REMOVE_ITEM left "${library}")
      set(peeled TRUE)
    endif()
  endforeach()
endwhile()

set(units "libraries")
if(DEFINED AREAS OR DEFINED FOLDERS)
  set(units "folders and libraries")
endif()
if(left STREQUAL "")
  list(LENGTH libraries count)
  message(STATUS "No include cycle between the ${count} ${units}")
  return()
endif()

# Every library left includes another one left, so walking those edges must come back round.
list(GET left 0 current)
set(walk "")
while(NOT current IN_LIST walk)
  list(APPEND walk "${current}")
  foreach(to IN LISTS "edges_${current}")
    if(to IN_LIST left)
      set(next "${to}")
      break()
    endif()
  endforeach()
  set(current "${next}")
endwhile()
list(FIND walk "${current}" start)
list(SUBLIST walk ${start} -1 cycle)
list(APPEND cycle "${current}")

set(report "")
set(previous "")
foreach(library IN LISTS cycle)
  if(NOT previous STREQUAL "")
    string(APPEND report "\n  ${previous} -> ${library}: ${example_${previous}_${library}}")
  endif()
  set(previous "${library}")
endforeach()
list(JOIN cycle " -> " chain)
message(FATAL_ERROR "Include cycle between ${units}: ${chain}${report}")
