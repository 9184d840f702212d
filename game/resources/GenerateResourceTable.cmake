# Turns the resource list into the id enumeration, the globals and the constant tables.
# Run as: cmake -DLIST=<ResourceList.txt> -DHEADER=<ResourceIds.h> -DSOURCE=<ResourceIds.cpp> -P <this>
# The outputs are written only when their text changes, so an unchanged list rebuilds nothing.

cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/WriteIfChanged.cmake")

file(STRINGS "${LIST}" lines)

set(enumLines "")
set(globalDecls "")
set(globalDefs "")
set(nameLines "")
set(tableLines "")
set(blockLines "")
set(names "")
set(id 0)
set(blockCount 0)
set(blockName "")
set(blockFirst 0)

foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^\\[([A-Za-z0-9_]+)\\]$")
    if(NOT blockName STREQUAL "")
      math(EXPR blockSize "${id} - ${blockFirst}")
      string(APPEND blockLines "    {\"${blockName}\", ${blockFirst}, ${blockSize}},\n")
    endif()
    set(blockName "${CMAKE_MATCH_1}")
    set(blockFirst ${id})
    math(EXPR blockCount "${blockCount} + 1")
    continue()
  endif()
  if(NOT line MATCHES "^(FONT|IMAGE|SOUND)_[A-Za-z0-9_]+$")
    message(FATAL_ERROR "${LIST}: \"${line}\" is not a resource name with a FONT_, IMAGE_ or SOUND_ prefix")
  endif()
  if(blockName STREQUAL "")
    message(FATAL_ERROR "${LIST}: \"${line}\" comes before the first [Group] line")
  endif()
  if("${line}" IN_LIST names)
    message(FATAL_ERROR "${LIST}: \"${line}\" is listed twice")
  endif()
  list(APPEND names "${line}")
  if(line MATCHES "^FONT_")
    set(type "Font*")
    set(zero "nullptr")
  elseif(line MATCHES "^IMAGE_")
    set(type "Image*")
    set(zero "nullptr")
  else()
    set(type "int32_t")
    set(zero "0")
  endif()
  string(APPEND enumLines "    ${line}_ID = ${id},\n")
  string(APPEND globalDecls "extern ${type} ${line};\n")
  string(APPEND globalDefs "${type} ${line} = ${zero};\n")
  string(APPEND nameLines "    \"${line}\",\n")
  string(APPEND tableLines "    &${line},\n")
  math(EXPR id "${id} + 1")
endforeach()
if(blockName STREQUAL "")
  message(FATAL_ERROR "${LIST}: no [Group] line")
endif()
math(EXPR blockSize "${id} - ${blockFirst}")
string(APPEND blockLines "    {\"${blockName}\", ${blockFirst}, ${blockSize}},\n")

set(header "// Made by the build from game/resources/ResourceList.txt; edit the list, not this file.
#pragma once

#include <cstdint>

namespace Vorn {

class Font;
class Image;

enum ResourceId : int32_t {
${enumLines}    RESOURCE_ID_COUNT = ${id}
};

// The number of id blocks (one per resource group) in the list.
constexpr int32_t ResourceBlockCount = ${blockCount};

// One global per resource, zero until its group is extracted: an image or font pointer owned by
// the resource manager, or the sound manager's id of a sound.
${globalDecls}
} // namespace Vorn
")

set(source "// Made by the build from game/resources/ResourceList.txt; edit the list, not this file.
#include \"game/resources/ResourceIds.h\"

#include \"game/resources/ResourceTable.h\"

namespace Vorn {

${globalDefs}
const char* const ResourceNames[RESOURCE_ID_COUNT] = {
${nameLines}};

void* const ResourceGlobalTable[RESOURCE_ID_COUNT] = {
${tableLines}};

const ResourceBlock ResourceBlocks[ResourceBlockCount] = {
${blockLines}};

} // namespace Vorn
")

vorn_write_if_changed("${HEADER}" "${header}")
vorn_write_if_changed("${SOURCE}" "${source}")
