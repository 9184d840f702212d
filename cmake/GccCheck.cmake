# The test, benchmark and example sources checked by GCC as well, in a build made with clang: the
# optimised GCC build with the tests compiles them, and GCC warns where clang does not (an "else"
# that a test macro's own "if" makes ambiguous, a lambda's parameter that shadows another name).
# GCC only reads and checks each source with the project's warnings (-fsyntax-only), as the
# optimised build defines NDEBUG; it writes no code and links nothing. The checks are steps of the
# build's own graph, so they run beside the clang compiles, and again only when a source or a
# header it reads changes. Sources the clang build compiles in batches are checked in the same
# batches: reading GoogleTest's header costs most of a small test's check, and a batch reads it
# once for eight sources; the tests read it, with the common standard headers, precompiled.
# A batch holds its sources to keep their file-private names apart already; GCC also warns when
# a local name of one source shadows a file-private name of an earlier one in its batch.
option(VORN_GCC_CHECK "Check the test, benchmark and example sources with GCC too in a clang build" ON)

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

  set(stamps "")
  set(checked "")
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
    # The project's folders as its own, the rest (pixman's, SDL's) as system folders, whose
    # headers the project's warnings do not hold.
    set(includes "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>>")
    set(ownFolders "^(${PROJECT_SOURCE_DIR}|${CMAKE_BINARY_DIR})(/|$)")
    set(projectIncludes "$<FILTER:${includes},INCLUDE,${ownFolders}>")
    # The compiler's own folders stay out: naming one again breaks the standard headers' order.
    set(systemIncludes "$<FILTER:$<FILTER:${includes},EXCLUDE,${ownFolders}>,EXCLUDE,^/usr(/local)?/include$>")
    set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
    set(own "")
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${targetFolder}/${source}")
      endif()
      get_source_file_property(skipped "${source}" TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
      if(source MATCHES "\\.cpp$" AND NOT skipped)
        list(APPEND own "${source}")
      endif()
    endforeach()
    foreach(source IN LISTS own)
      # The target's own sources and its batches; a source it borrows from the program's code
      # (a tool's checker) is GCC's in the optimised build already.
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
      set(batch OFF)
      if(source MATCHES "^${CMAKE_BINARY_DIR}/unity/")
        set(batch ON)
        string(REGEX REPLACE "^${CMAKE_BINARY_DIR}/" "" relative "${source}")
      elseif(NOT relative MATCHES "^(tests|bench|examples)/" OR relative MATCHES "^tests/fuzz/")
        continue()
      endif()
      if(relative IN_LIST checked)
        continue()
      endif()
      list(APPEND checked "${relative}")
      get_source_file_property(sourceDefinitions "${source}" TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
      set(ownDefinitions "")
      if(sourceDefinitions)
        list(TRANSFORM sourceDefinitions PREPEND "-D" OUTPUT_VARIABLE ownDefinitions)
      endif()
      # Every batch of a test folder's target holds tests.
      set(precompiled "")
      set(precompiledFile "")
      if(relative MATCHES "^tests/" OR batch)
        set(precompiled -include ${pchHeader})
        set(precompiledFile ${pchHeader}.gch)
      endif()
      # A batch includes its sources as headers, and GCC takes a fixture in an anonymous namespace
      # of an included file for one that other files could define again; compiled alone, as the
      # optimised build compiles them, the same sources draw no such warning.
      set(batchOptions "")
      if(batch)
        set(batchOptions -Wno-subobject-linkage)
      endif()
      set(stamp ${checkFolder}/${relative}.checked)
      add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${gxx} ${flags}
                "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>" ${ownDefinitions}
                "$<$<BOOL:${projectIncludes}>:-I$<JOIN:${projectIncludes},;-I>>"
                "$<$<BOOL:${systemIncludes}>:-isystem;$<JOIN:${systemIncludes},;-isystem;>>"
                ${precompiled} ${batchOptions} -fsyntax-only -MD -MF ${stamp}.d -MT ${stamp} ${source}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${source} ${libraries} ${precompiledFile}
        DEPFILE ${stamp}.d
        COMMENT "Checking ${relative} with GCC"
        COMMAND_EXPAND_LISTS
        VERBATIM)
      list(APPEND stamps ${stamp})
    endforeach()
  endforeach()
  add_custom_target(vorn_gcc_check ALL DEPENDS ${stamps})
endfunction()

if(VORN_GCC_CHECK AND VORN_TESTS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vorn_add_gcc_check)
endif()
