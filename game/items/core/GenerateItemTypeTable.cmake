# Turns the item-type list into the id constants and the table of names data files use.
# Run as: cmake -DLIST=<ItemTypeList.txt> -DHEADER=<ItemTypeIds.h> -DSOURCE=<ItemTypeIds.cpp> -P <this>
# The outputs are written only when their text changes, so an unchanged list rebuilds nothing.

cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/WriteIfChanged.cmake")

file(STRINGS "${LIST}" lines)

set(constantLines "")
set(nameLines "")
set(constants "")
set(foldedNames "")
set(nameCount 0)
set(expected 0)

foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(POP_FRONT fields id)
  if(NOT id MATCHES "^[0-9]+$" OR NOT id EQUAL expected)
    message(FATAL_ERROR "${LIST}: \"${line}\" does not start with the next id, ${expected}")
  endif()
  foreach(field IN LISTS fields)
    if(field MATCHES "^\\[([A-Za-z][A-Za-z0-9_]*)\\]$")
      # A name in code only.
      set(constant "${CMAKE_MATCH_1}")
    elseif(field MATCHES "^_?[A-Za-z][A-Za-z0-9_]*$")
      # Names compare without regard to case when data files are read, so two names that differ
      # only in case would be one.
      string(TOLOWER "${field}" folded)
      if("${folded}" IN_LIST foldedNames)
        message(FATAL_ERROR "${LIST}: the name \"${field}\" is listed twice (names ignore case)")
      endif()
      list(APPEND foldedNames "${folded}")
      string(APPEND nameLines "    {\"${field}\", ${id}},\n")
      math(EXPR nameCount "${nameCount} + 1")
      # A leading underscore is reserved in C++: such a name needs a bracketed one for code.
      if(field MATCHES "^_")
        continue()
      endif()
      set(constant "${field}")
    else()
      message(FATAL_ERROR "${LIST}: \"${field}\" in \"${line}\" is neither a name nor a [name]")
    endif()
    if("${constant}" IN_LIST constants)
      message(FATAL_ERROR "${LIST}: the constant \"${constant}\" is listed twice")
    endif()
    list(APPEND constants "${constant}")
    string(APPEND constantLines "constexpr int32_t ${constant} = ${id};\n")
  endforeach()
  math(EXPR expected "${expected} + 1")
endforeach()
if(expected EQUAL 0)
  message(FATAL_ERROR "${LIST}: no item type")
endif()

set(header "// Made by the build from game/items/core/ItemTypeList.txt; edit the list, not this file.
#pragma once

#include <cstdint>

namespace Vorn {

// The item type ids by name.
namespace ItemType {

${constantLines}
} // namespace ItemType

// One past the last id of the list.
constexpr int32_t ItemTypeCount = ${expected};

// A name that data files may give a type.
struct ItemTypeName {
    const char* name;
    int32_t type;
};

constexpr int32_t ItemTypeNameCount = ${nameCount};
// Every such name in id order; the first name of a type names its picture.
extern const ItemTypeName ItemTypeNames[ItemTypeNameCount];

} // namespace Vorn
")

set(source "// Made by the build from game/items/core/ItemTypeList.txt; edit the list, not this file.
#include \"game/items/core/ItemTypeIds.h\"

namespace Vorn {

const ItemTypeName ItemTypeNames[ItemTypeNameCount] = {
${nameLines}};

} // namespace Vorn
")

vorn_write_if_changed("${HEADER}" "${header}")
vorn_write_if_changed("${SOURCE}" "${source}")
