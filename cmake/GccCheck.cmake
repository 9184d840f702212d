# The test, benchmark and example sources checked by GCC as well, in a build made with clang: the
# optimised GCC build with the tests compiles them, and GCC warns where clang does not (an "else"
# that a test macro's own "if" makes ambiguous, a lambda's parameter that shadows another name).
# GCC only reads and checks each source with the project's warnings (-fsyntax-only), as the
# optimised build defines NDEBUG; it writes no code and links nothing. The checks are steps of the
# build's own graph, so they run beside the clang compiles, and again only when a source or a
# header it reads changes. The sources of a folder's tests, and the benchmarks, are checked in units
# of several, one source including the next: GCC reads the precompiled header, half of a small
# test's check, and the framework's headers once for the unit, and reports every warning with the
# file and line of the source it is in. A test program's own definitions (its shot folder) are
# defined around its source in the unit. The tests read GoogleTest's header, with the common
# standard headers, precompiled.
# A unit holds its sources to keep their file-private names apart already; GCC also warns when
# a local name of one source shadows a file-private name of an earlier one in its unit. A source
# whose names another source of its folder uses too is checked alone (VORN_GCC_ALONE).
option(VORN_GCC_CHECK "Check the test, benchmark and example sources with GCC too in a clang build" ON)
set(VORN_GCC_BATCH 48)
# Sources whose names clash with another of their folder's, or whose system headers' macros
# (X11's) break the sources after.
set(VORN_GCC_ALONE
  bench/BlitBench.cpp
  bench/FontBench.cpp
  bench/GifBench.cpp
  bench/NativeImageBench.cpp
  bench/ResourceLoadBench.cpp
  bench/SpriteSceneBench.cpp
  bench/TriFillBench.cpp
  tests/VornAppFramework/app/PlatformWinDisplayLostTest.cpp
  tests/host/window/WindowLossTest.cpp
  tests/host/screensaver/ScreenSaverTest.cpp
  tests/examples/GuideFullScreenTest.cpp)

# Every target of a folder and the folders below it.
function(vorn_gcc_check_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    vorn_gcc_check_targets(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# vorn_gcc_check_command(name source targets libraries definitions described [ownMacros]): checks
# one source file, a project source or a unit of several, with the compile settings of the targets
# whose sources it holds, and the definitions given. A unit defines its sources' own macros
# (ownMacros) itself, around each source. Called by vorn_add_gcc_check, whose settings it reads.
function(vorn_gcc_check_command name source targets libraries definitions described)
  set(ownMacros "${ARGN}")
  # The project's folders as its own, the rest (pixman's, SDL's) as system folders, whose
  # headers the project's warnings do not hold.
  set(includes "")
  set(targetDefinitions "")
  foreach(target IN LISTS targets)
    list(APPEND includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    list(APPEND targetDefinitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  endforeach()
  set(includes "$<REMOVE_DUPLICATES:${includes}>")
  set(targetDefinitions "$<REMOVE_DUPLICATES:${targetDefinitions}>")
  if(ownMacros)
    list(JOIN ownMacros "|" ownMacros)
    set(targetDefinitions "$<FILTER:${targetDefinitions},EXCLUDE,^(${ownMacros})(=|$)>")
  endif()
  set(ownFolders "^(${PROJECT_SOURCE_DIR}|${CMAKE_BINARY_DIR})(/|$)")
  set(projectIncludes "$<FILTER:${includes},INCLUDE,${ownFolders}>")
  # The compiler's own folders stay out: naming one again breaks the standard headers' order.
  set(systemIncludes "$<FILTER:$<FILTER:${includes},EXCLUDE,${ownFolders}>,EXCLUDE,^/usr(/local)?/include$>")
  if(NOT described)
    set(described ${name})
  endif()
  # The tests read GoogleTest's header and the standard headers precompiled; the benchmarks and
  # examples read few of them, and GCC loads the precompiled header in more time than they take.
  set(precompiled "")
  set(precompiledFile "")
  if(name MATCHES "^(tests|units)/")
    set(precompiled -include ${pchHeader})
    set(precompiledFile ${pchHeader}.gch)
  endif()
  # A unit includes its sources, and GCC takes a fixture in an anonymous namespace of an included
  # file for one that other files could define again; compiled alone, as the optimised build
  # compiles them, the same sources draw no such warning.
  set(unitOptions "")
  if(name MATCHES "^units/")
    set(unitOptions -Wno-subobject-linkage)
  endif()
  set(stamp ${checkFolder}/${name}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${gxx} ${flags}
            "$<$<BOOL:${targetDefinitions}>:-D$<JOIN:${targetDefinitions},;-D>>" ${definitions}
            "$<$<BOOL:${projectIncludes}>:-I$<JOIN:${projectIncludes},;-I>>"
            "$<$<BOOL:${systemIncludes}>:-isystem;$<JOIN:${systemIncludes},;-isystem;>>"
            ${precompiled} ${unitOptions} -fsyntax-only -MD -MF ${stamp}.d -MT ${stamp} ${source}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${source} ${libraries} ${precompiledFile}
    DEPFILE ${stamp}.d
    COMMENT "Checking ${described} with GCC"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY VORN_GCC_CHECK_STAMPS ${stamp})
endfunction()

function(vorn_add_gcc_check)
  find_program(VORN_GXX NAMES g++)
  if(NOT VORN_GXX)
    message(STATUS "No g++: the test sources are not checked with GCC")
    return()
  endif()
  set(checkFolder ${CMAKE_BINARY_DIR}/gcc-check)
  get_property(projectLibraries GLOBAL PROPERTY VORN_LIBRARIES)
  # GoogleTest's own options (its thread setting) are compile options of its target, which the
  # target's other options (the clang build's sanitizers) cannot be told apart from.
  find_package(GTest REQUIRED)
  get_target_property(gtestOptions GTest::gtest INTERFACE_COMPILE_OPTIONS)
  if(NOT gtestOptions)
    set(gtestOptions "")
  endif()
  set(flags -std=c++17 -DNDEBUG ${VORN_WARNINGS} ${gtestOptions})
  # The checks go through the build's compiler cache, as the compiles do: a source checked before
  # with the same headers passes again without being read, in any checkout. The precompiled header
  # goes through it too: GCC writes it differently on every run, and a check that reads it is served
  # from the cache only when the header is the very one it was checked with.
  set(gxx ${VORN_GXX})
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(gxx ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER} ${VORN_GXX})
  endif()

  # GCC takes a precompiled header made with the same options in place of the header named by
  # -include; where a source's own definitions make it unusable, GCC reads the headers instead.
  # The header is written as the build is configured, beside the clang build's precompiled
  # headers, so that emptying the check's folder checks everything again.
  set(pchHeader ${CMAKE_BINARY_DIR}/pch/gcc-test.h)
  set(pchText "")
  foreach(header IN LISTS VORN_TEST_PCH_HEADERS)
    string(APPEND pchText "#include <${header}>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${pchHeader} CONTENT "${pchText}" @ONLY)
  add_custom_command(
    OUTPUT ${pchHeader}.gch
    COMMAND ${gxx} ${flags} -x c++-header ${pchHeader} -o ${pchHeader}.gch -MD -MF ${pchHeader}.d
            -MT ${pchHeader}.gch
    DEPENDS ${pchHeader}
    DEPFILE ${pchHeader}.d
    COMMENT "Precompiling the test headers for GCC"
    VERBATIM)

  set(checked "")
  set(groups "")
  vorn_gcc_check_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(targetFolder ${target} SOURCE_DIR)
    file(RELATIVE_PATH relativeFolder "${PROJECT_SOURCE_DIR}" "${targetFolder}")
    # The fuzz targets need clang's libFuzzer: no GCC build compiles them.
    if(NOT relativeFolder MATCHES "^(tests|bench|examples)(/|$)" OR relativeFolder MATCHES "^tests/fuzz(/|$)")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|OBJECT_LIBRARY|STATIC_LIBRARY|SHARED_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    # The generated headers a source reads are made with the project's libraries it links.
    get_target_property(linked ${target} LINK_LIBRARIES)
    set(libraries "")
    foreach(dependency IN LISTS linked)
      if(dependency IN_LIST projectLibraries)
        list(APPEND libraries ${dependency})
      endif()
    endforeach()
    # The sources of a folder's tests are checked together; a test's own definitions (its shot
    # folder) are defined around its source in the unit, so they reach no other source.
    get_target_property(targetDefinitions ${target} COMPILE_DEFINITIONS)
    if(NOT targetDefinitions)
      set(targetDefinitions "")
    endif()
    string(MAKE_C_IDENTIFIER "${relativeFolder}" group)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${targetFolder}/${source}")
      endif()
      # The clang build's batches are left out: their sources are checked themselves.
      if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^${CMAKE_BINARY_DIR}/")
        continue()
      endif()
      # The target's own sources; a source it borrows from the program's code (a tool's checker)
      # is GCC's in the optimised build already.
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
      if(NOT relative MATCHES "^(tests|bench|examples)/" OR relative MATCHES "^tests/fuzz/" OR relative IN_LIST checked)
        continue()
      endif()
      list(APPEND checked "${relative}")
      get_source_file_property(sourceDefinitions "${source}" TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
      if(sourceDefinitions OR relative IN_LIST VORN_GCC_ALONE OR NOT relative MATCHES "^(tests|bench)/")
        # A source with definitions of its own, or one whose file-private names another source of
        # its folder uses too, is checked alone, as the clang build compiles it; so is each
        # benchmark and example, whose sources share the names of their screens and scenes.
        set(ownDefinitions "")
        foreach(definition IN LISTS targetDefinitions sourceDefinitions)
          if(definition)
            list(APPEND ownDefinitions "-D${definition}")
          endif()
        endforeach()
        vorn_gcc_check_command(${relative} "${source}" "${target}" "${libraries}" "${ownDefinitions}" "")
        continue()
      endif()
      if(NOT group IN_LIST groups)
        list(APPEND groups ${group})
        set(sources_${group} "")
        set(targets_${group} "")
        set(libraries_${group} "")
      endif()
      list(APPEND sources_${group} "${relative}")
      list(APPEND targets_${group} ${target})
      list(APPEND libraries_${group} ${libraries})
      string(MAKE_C_IDENTIFIER "${relative}" sourceKey)
      set(definitions_${sourceKey} "${targetDefinitions}")
    endforeach()
  endforeach()

  # Each group's sources are checked in units of a few: GCC reads the precompiled header, half of
  # a small test's check, and the framework's headers once for the unit.
  foreach(group IN LISTS groups)
    list(REMOVE_DUPLICATES targets_${group})
    list(REMOVE_DUPLICATES libraries_${group})
    list(LENGTH sources_${group} count)
    if(count EQUAL 1)
      vorn_gcc_check_command(${sources_${group}} "${PROJECT_SOURCE_DIR}/${sources_${group}}" "${targets_${group}}"
                             "${libraries_${group}}" "" "")
      continue()
    endif()
    set(index 0)
    set(unitIndex 0)
    set(text "")
    set(names "")
    set(macros "")
    foreach(relative IN LISTS sources_${group})
      string(MAKE_C_IDENTIFIER "${relative}" sourceKey)
      set(undefine "")
      foreach(definition IN LISTS definitions_${sourceKey})
        string(REGEX REPLACE "=.*" "" macro "${definition}")
        if(definition MATCHES "=")
          string(REGEX REPLACE "^[^=]*=" "" value "${definition}")
        else()
          set(value 1)
        endif()
        string(APPEND text "#define ${macro} ${value}\n")
        list(APPEND macros ${macro})
        string(APPEND undefine "#undef ${macro}\n")
      endforeach()
      string(APPEND text "#include \"${relative}\"\n${undefine}")
      list(APPEND names ${relative})
      math(EXPR index "${index} + 1")
      math(EXPR full "${index} % ${VORN_GCC_BATCH}")
      if(full EQUAL 0 OR index EQUAL count)
        set(unit ${checkFolder}/units/${group}_${unitIndex}.cpp)
        file(GENERATE OUTPUT ${unit} CONTENT "${text}")
        list(JOIN names " " described)
        list(REMOVE_DUPLICATES macros)
        vorn_gcc_check_command("units/${group}_${unitIndex}.cpp" ${unit} "${targets_${group}}"
                               "${libraries_${group}}" "" "${described}" ${macros})
        set(text "")
        set(names "")
        set(macros "")
        math(EXPR unitIndex "${unitIndex} + 1")
      endif()
    endforeach()
  endforeach()
  get_directory_property(stamps DIRECTORY ${PROJECT_SOURCE_DIR} VORN_GCC_CHECK_STAMPS)
  add_custom_target(vorn_gcc_check ALL DEPENDS ${stamps})
endfunction()

if(VORN_GCC_CHECK AND VORN_TESTS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vorn_add_gcc_check)
endif()
