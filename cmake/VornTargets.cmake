# One place for the project's compile settings: every library, test, benchmark
# and fuzz target is made through these functions.

set(VORN_WARNINGS
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Werror)

# The sanitizers in one place: libraries, tests, benchmarks and fuzz targets all take these, so one
# build serves the tests and the fuzz targets alike.
if(VORN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VORN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Clang's "undefined" group holds float-cast-overflow, and every check GCC's does.
  # The libraries carry the coverage the fuzzer steers by; a test links the same libraries, the
  # sanitizer runtime answering their coverage calls.
  # Line tables are all a sanitizer's report needs; full debug information would double what the
  # compiler writes and the linker reads.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -gline-tables-only -O1)
  set(VORN_SANITIZER_LINK_OPTIONS -fsanitize=address,undefined)
elseif(VORN_SANITIZE)
  # GCC leaves float-cast-overflow out of "undefined"; an out-of-range float to int conversion
  # must fail the tests like any other undefined behaviour.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow
                      -fno-omit-frame-pointer -g1 -O1)
  set(VORN_SANITIZER_LINK_OPTIONS -fsanitize=address,undefined,float-cast-overflow)
endif()
add_link_options(${VORN_SANITIZER_LINK_OPTIONS})

# libX11 as X11::X11. CMake's FindX11 checks a dozen X extensions with a compile and a link each,
# a quarter of a configure's time, for a build that uses libX11 alone.
function(vorn_find_x11)
  if(TARGET X11::X11)
    return()
  endif()
  find_path(VORN_X11_INCLUDE_DIR X11/Xlib.h)
  find_library(VORN_X11_LIBRARY X11)
  if(NOT VORN_X11_INCLUDE_DIR OR NOT VORN_X11_LIBRARY)
    message(FATAL_ERROR "libX11 and its headers are missing (Debian: libx11-dev)")
  endif()
  add_library(X11::X11 UNKNOWN IMPORTED GLOBAL)
  set_target_properties(X11::X11 PROPERTIES IMPORTED_LOCATION "${VORN_X11_LIBRARY}"
                        INTERFACE_INCLUDE_DIRECTORIES "${VORN_X11_INCLUDE_DIR}")
endfunction()

function(vorn_apply_settings target)
  target_compile_options(${target} PRIVATE ${VORN_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A shared library passes its private link dependencies on to what links it, as a static one does,
# so a program builds alike either way. Runs once every library has all its dependencies.
function(vorn_pass_on_private_dependencies)
  get_property(libraries GLOBAL PROPERTY VORN_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "SHARED_LIBRARY")
      continue()
    endif()
    get_property(linked TARGET ${library} PROPERTY LINK_LIBRARIES)
    get_property(passed TARGET ${library} PROPERTY INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS linked)
      # "::@(...)" entries mark where CMake switches between the folders that linked the library.
      if(NOT dep MATCHES "^::@" AND NOT dep IN_LIST passed)
        set_property(TARGET ${library} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "$<LINK_ONLY:${dep}>")
      endif()
    endforeach()
  endforeach()
endfunction()
if(BUILD_SHARED_LIBS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vorn_pass_on_private_dependencies)
endif()

# vorn_add_library(name SOURCES a.cpp ... [DEPS lib ...] [PRIVATE_DEPS lib ...]): static, or shared
# with BUILD_SHARED_LIBS, as the test build makes them: there some two hundred test programs link
# the sanitized libraries, and each copying them into itself cost most of the link time and disk.
function(vorn_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} ${ARG_SOURCES})
  vorn_apply_settings(${name})
  vorn_use_library_pch(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  # A program outside the tree that links a sanitized library links the sanitizer runtimes too.
  target_link_options(${name} INTERFACE ${VORN_SANITIZER_LINK_OPTIONS})
  # A shared library's calls to its own functions go straight to them, not through its symbol
  # table: no program here replaces a library's function with its own, and the tests, which call
  # through the shared libraries, run faster for it.
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  set_property(GLOBAL APPEND PROPERTY VORN_LIBRARIES ${name})
endfunction()

# vorn_extend_library(name SOURCES a.cpp ... [DEPS lib ...] [PRIVATE_DEPS lib ...]): adds the
# current folder's files to a library made in another folder of the same layer.
function(vorn_extend_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  target_sources(${name} PRIVATE ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# vorn_export_package(): makes the build folder a package a program outside the tree finds with
# find_package(Quorvane2) (cmake/Quorvane2Config.cmake.in), so the program builds against the
# libraries built here instead of building the framework again. Call it once every library exists.
function(vorn_export_package)
  get_property(libraries GLOBAL PROPERTY VORN_LIBRARIES)
  export(TARGETS ${libraries} NAMESPACE Quorvane2:: FILE ${CMAKE_BINARY_DIR}/Quorvane2Targets.cmake)
  set(VORN_DATA_FONTS ${CMAKE_BINARY_DIR}/data/fonts)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Quorvane2Config.cmake.in ${CMAKE_BINARY_DIR}/Quorvane2Config.cmake @ONLY)
endfunction()

# vorn_write_layer_map(file): writes "<folder> <library>" for every folder that holds a library's
# sources, the map CheckLayers.cmake reads. Call it once every library exists.
function(vorn_write_layer_map file)
  get_property(libraries GLOBAL PROPERTY VORN_LIBRARIES)
  set(lines "")
  foreach(library IN LISTS libraries)
    get_target_property(sources ${library} SOURCES)
    get_target_property(sourceDir ${library} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${sourceDir}/${source}")
      endif()
      get_filename_component(folder "${source}" DIRECTORY)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
      list(APPEND lines "${folder} ${library}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}\n" @ONLY)
endfunction()

# A test's or benchmark's own sources in the sanitized build: mostly assertion macros, which take
# twice as long to compile optimised under the sanitizers, so -O0 (the code under test keeps its
# -O1), and without the fuzzer's coverage, which only the code under test needs.
set(VORN_CHECKED_PROGRAM_OPTIONS "")
if(VORN_SANITIZE OR VORN_FUZZ)
  list(APPEND VORN_CHECKED_PROGRAM_OPTIONS -O0)
endif()
if(VORN_FUZZ)
  list(APPEND VORN_CHECKED_PROGRAM_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()
function(vorn_checked_program_options name)
  target_compile_options(${name} PRIVATE ${VORN_CHECKED_PROGRAM_OPTIONS})
endfunction()

# Headers most sources include are compiled once with clang and shared: GoogleTest's header, most
# of what a small test compiles, for the tests; the standard headers the libraries use most, for the
# libraries of the sanitized build. A precompiled header is compiled with the flags of the sources
# that read it, and clang refuses it, loudly, if they ever differ. It is compiled from an empty
# input with "/" as the working folder and written to standard output, so it holds no path of the
# checkout and the compiler cache serves a clone in any folder.
option(VORN_PCH "Share precompiled headers between the tests and between the libraries (clang)" ON)
set(VORN_LIBRARY_PCH_HEADERS algorithm array atomic cmath cstdint cstring functional map memory mutex
    set string vector)
# A test's own code is small beside the headers it reads: GoogleTest's, and the standard headers
# the tests and their support headers include most (<filesystem> and <fstream> alone take a
# quarter of a small test's compile).
set(VORN_TEST_PCH_HEADERS gtest/gtest.h algorithm array atomic chrono cmath cstdint cstdio cstdlib
    cstring deque filesystem fstream functional map memory mutex optional set sstream string thread
    unordered_map utility vector)

# The flags every source of the build takes before its target's own, as a list.
function(vorn_common_flags out)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" buildType)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${buildType}}")
  get_directory_property(directoryOptions DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  set(${out} ${flags} ${directoryOptions} ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION} PARENT_SCOPE)
endfunction()

# vorn_use_pch(target NAME pch FLAGS flag ... HEADERS header ...): the target's C++ sources read the
# headers precompiled with the flags; the first target that asks for a name makes it.
function(vorn_use_pch target)
  cmake_parse_arguments(ARG "" "NAME" "FLAGS;HEADERS" ${ARGN})
  set(pch ${CMAKE_BINARY_DIR}/pch/${ARG_NAME}.pch)
  if(NOT TARGET vorn_pch_${ARG_NAME})
    set(includes "")
    foreach(header IN LISTS ARG_HEADERS)
      list(APPEND includes -include ${header})
    endforeach()
    add_custom_command(
      OUTPUT ${pch}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pch
      COMMAND sh -c "\"$@\" > \"$0.part\" && mv \"$0.part\" \"$0\"" ${pch}
              ${CMAKE_CXX_COMPILER} ${ARG_FLAGS} -fpch-instantiate-templates -working-directory=/
              -Xclang -fno-pch-timestamp ${includes} -x c++-header /dev/null -o -
              -MD -MF ${pch}.d -MT ${pch}
      DEPFILE ${pch}.d
      COMMENT "Precompiling the ${ARG_NAME} headers"
      VERBATIM)
    add_custom_target(vorn_pch_${ARG_NAME} DEPENDS ${pch})
  endif()
  add_dependencies(${target} vorn_pch_${ARG_NAME})
  # The sources' dependency files name the headers, so a changed header compiles the precompiled
  # one again before them.
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include-pch ${pch}>")
  # A compiler cache serves a source that reads a precompiled header only when told the header's
  # macros and time stamps are safe to leave out of the hash.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
                 ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

function(vorn_use_test_pch name)
  if(NOT VORN_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  vorn_common_flags(flags)
  list(APPEND flags ${VORN_CHECKED_PROGRAM_OPTIONS})
  get_target_property(gtestOptions GTest::gtest INTERFACE_COMPILE_OPTIONS)
  if(gtestOptions)
    list(APPEND flags ${gtestOptions})
  endif()
  get_target_property(gtestDefinitions GTest::gtest INTERFACE_COMPILE_DEFINITIONS)
  foreach(definition IN LISTS gtestDefinitions)
    if(definition)
      list(APPEND flags -D${definition})
    endif()
  endforeach()
  vorn_use_pch(${name} NAME test FLAGS ${flags} HEADERS ${VORN_TEST_PCH_HEADERS})
endfunction()

# A library whose folder keeps the build's own options (the data generator's does not).
function(vorn_use_library_pch name)
  get_directory_property(options COMPILE_OPTIONS)
  get_directory_property(buildOptions DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  if(NOT VORN_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT (VORN_SANITIZE OR VORN_FUZZ)
     OR NOT options STREQUAL buildOptions)
    return()
  endif()
  vorn_common_flags(flags)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    vorn_use_pch(${name} NAME shared FLAGS ${flags} ${CMAKE_CXX_COMPILE_OPTIONS_PIC} HEADERS ${VORN_LIBRARY_PCH_HEADERS})
  elseif(type STREQUAL "STATIC_LIBRARY")
    vorn_use_pch(${name} NAME static FLAGS ${flags} HEADERS ${VORN_LIBRARY_PCH_HEADERS})
  endif()
endfunction()

# vorn_add_test(name SOURCES a.cpp ... [DEPS lib ...]): one CTest entry that runs the test's
# GoogleTest suites. The tests of one folder link as one program, each entry running its own suites
# in it through a filter: some two hundred programs each linking the sanitized libraries cost more
# than compiling their tests. A test whose suites the folder's program cannot pick out alone (one
# that replaces the allocator, has its own main, shares a suite name, or filters itself) is a
# program of its own, as every test is with VORN_MERGE_TESTS off.
# The test finds the source tree through VORN_SOURCE_ROOT (tests/support/SourceRoot.h) and the
# build folder through VORN_BUILD_ROOT (tests/support/BuildPaths.h): a path in the compile command
# would keep a compiler cache from serving a checkout in another folder, and would compile the test
# apart from its folder's batches.
option(VORN_MERGE_TESTS "Link each test folder's tests as one program" ON)
# Tests that pick their own cases through GTEST_FILTER, whose link order matters, or that look for
# their own name in their program's path.
set(VORN_ALONE_TESTS CalibrationSampleTest DataGenOggWriterTest ProcessTest CrashTest)
# vorn_test_environment(out leaks): the environment a test runs in, with the leak check at its
# end when `leaks` is on. The sanitizer keeps 16 MB of freed memory from reuse instead of 256: a
# use after free is still caught across the next 16 MB freed, and the game's pictures, loaded
# and dropped again and again in the window tests, reuse memory instead of faulting in fresh
# pages (a twentieth of those tests' time). The sanitizer does not follow the blocks of
# thread-local storage that libraries loaded later (the software OpenGL driver) take: its record of
# them can go stale on a loaded machine, and the leak check at the end of a game started by a window
# test then crashed reading it.
function(vorn_test_environment out leaks)
  if(leaks)
    set(leaks 1)
  else()
    set(leaks 0)
  endif()
  set(${out} "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;VORN_ALLOW_SOFTWARE_GL=1;ASAN_OPTIONS=detect_leaks=${leaks}:abort_on_error=1:quarantine_size_mb=16:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1" PARENT_SCOPE)
endfunction()

# vorn_test_without_leak_check(test...): tests whose programs leave allocations behind out of the
# project's reach (Mesa's OpenGL driver, a game killed at the end of a tour) run without the
# leak check; every other sanitizer check stays.
function(vorn_test_without_leak_check)
  vorn_test_environment(environment OFF)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

function(vorn_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  set(filter "")
  if(VORN_MERGE_TESTS)
    vorn_test_filter(filter ${name} ${ARG_SOURCES} DEPS ${ARG_DEPS})
  endif()
  if(filter)
    add_library(${name} OBJECT ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest)
    get_directory_property(program VORN_TEST_PROGRAM)
    if(NOT program)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
      string(REPLACE "/" "_" program "${folder}")
      set_directory_properties(PROPERTIES VORN_TEST_PROGRAM ${program})
      cmake_language(DEFER CALL vorn_link_folder_tests)
    endif()
    set_property(DIRECTORY APPEND PROPERTY VORN_MERGED_TESTS ${name})
    set(command ${program} --gtest_filter=${filter})
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    set(command ${name})
  endif()
  vorn_apply_settings(${name})
  vorn_checked_program_options(${name})
  vorn_use_test_pch(${name})
  add_test(NAME ${name} COMMAND ${command})
  set_property(GLOBAL PROPERTY VORN_TEST_COMMAND_${name} ${command})
  # A folder may set its own ENVIRONMENT; the source root is kept apart so it stays.
  # VORN_ALLOW_SOFTWARE_GL lets the hardware 3D path run on Mesa's software rasteriser, which a
  # player's machine refuses as no 3D card: the tests run that path on the machines they have.
  vorn_test_environment(environment ON)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${environment}"
    ENVIRONMENT_MODIFICATION "VORN_SOURCE_ROOT=set:${PROJECT_SOURCE_DIR};VORN_BUILD_ROOT=set:${CMAKE_BINARY_DIR}"
    TIMEOUT ${VORN_TEST_TIMEOUT})
  get_property(long GLOBAL PROPERTY VORN_LONG_TEST_${name} SET)
  if(long)
    # Once the folder has set all the test's properties, so that every shard takes them.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL vorn_set_up_long_test [[${name}]])")
  endif()
endfunction()

# vorn_needs_to_run(name target ...): a test or benchmark that runs with what the targets make (the
# game, its data set). The program that runs it waits for them to be made; its sources compile
# before, beside them, as nothing they make is read to compile. A benchmark the sanitized build only
# checks runs nothing there, so it waits for nothing.
function(vorn_needs_to_run name)
  get_property(command GLOBAL PROPERTY VORN_TEST_COMMAND_${name})
  get_target_property(type ${name} TYPE)
  if(command)
    list(GET command 0 program)
    if(NOT program STREQUAL name)
      # The folder's program is made once the folder is read.
      set_property(DIRECTORY APPEND PROPERTY VORN_TEST_PROGRAM_NEEDS ${ARGN})
      return()
    endif()
  elseif(type STREQUAL "OBJECT_LIBRARY")
    return()
  endif()
  add_dependencies(${name} ${ARGN})
endfunction()

# The GoogleTest filter that picks a test's suites out of its folder's program, or "" when the test
# must be a program of its own. A suite's cases are "Suite.Case", typed ones "Suite/0.Case" and
# parameterised ones "Prefix/Suite.Case/0".
function(vorn_test_filter out name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(${out} "" PARENT_SCOPE)
  if(name IN_LIST VORN_ALONE_TESTS OR ARG_DEPS MATCHES "PkgConfig::")
    return()
  endif()
  get_directory_property(taken VORN_MERGED_SUITES)
  set(suites "")
  foreach(source IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
    # A source from elsewhere (the allocation counter, a tool's checker) may be another test's too.
    file(RELATIVE_PATH relative "${CMAKE_CURRENT_SOURCE_DIR}" "${source}")
    if(relative MATCHES "^\\.\\./")
      return()
    endif()
    file(STRINGS "${source}" own REGEX "(^|[^A-Za-z0-9_])(main[ \t]*\\(|operator[ \t]+(new|delete))")
    if(own)
      return()
    endif()
    file(STRINGS "${source}" lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z0-9_]+)[ \t]*,")
        return()
      endif()
      list(APPEND suites ${CMAKE_MATCH_1})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  if(NOT suites)
    return()
  endif()
  set(patterns "")
  foreach(suite IN LISTS suites)
    if(suite IN_LIST taken)
      return()
    endif()
    list(APPEND patterns "${suite}.*" "${suite}/*" "*/${suite}.*")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY VORN_MERGED_SUITES ${suites})
  list(JOIN patterns ":" filter)
  set(${out} "${filter}" PARENT_SCOPE)
endfunction()

# Links the folder's merged tests as one program, once the folder has added all their dependencies.
# In the sanitized build the sources of the tests without compile settings of their own compile in
# batches, as the libraries' do: a test's own code is small beside the framework headers it reads.
function(vorn_link_folder_tests)
  get_directory_property(program VORN_TEST_PROGRAM)
  get_directory_property(tests VORN_MERGED_TESTS)
  add_executable(${program})
  target_link_libraries(${program} PRIVATE ${tests} GTest::gtest GTest::gtest_main)
  get_directory_property(needs VORN_TEST_PROGRAM_NEEDS)
  if(needs)
    list(REMOVE_DUPLICATES needs)
    add_dependencies(${program} ${needs})
  endif()
  if(NOT VORN_UNITY OR NOT (VORN_SANITIZE OR VORN_FUZZ) OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  set(batched "")
  set(deps "")
  set(order "")
  foreach(test IN LISTS tests)
    get_target_property(definitions ${test} COMPILE_DEFINITIONS)
    if(definitions OR test IN_LIST VORN_UNITY_TESTS)
      continue()
    endif()
    get_target_property(sources ${test} SOURCES)
    set(own "")
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
      endif()
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
      get_source_file_property(options "${source}" TARGET_DIRECTORY ${test} COMPILE_OPTIONS)
      get_source_file_property(sourceDefinitions "${source}" TARGET_DIRECTORY ${test} COMPILE_DEFINITIONS)
      if(NOT source MATCHES "\\.cpp$" OR relative MATCHES "^\\.\\./" OR relative IN_LIST VORN_UNITY_ALONE
         OR options OR sourceDefinitions)
        continue()
      endif()
      list(APPEND own "${source}")
    endforeach()
    if(NOT own)
      continue()
    endif()
    set_source_files_properties(${own} TARGET_DIRECTORY ${test} PROPERTIES HEADER_FILE_ONLY ON)
    list(APPEND batched ${own})
    get_target_property(linked ${test} LINK_LIBRARIES)
    list(APPEND deps ${linked})
    get_target_property(before ${test} MANUALLY_ADDED_DEPENDENCIES)
    if(before)
      list(APPEND order ${before})
    endif()
  endforeach()
  if(NOT batched)
    return()
  endif()
  set(units "")
  set(index 0)
  set(batch 0)
  set(text "")
  list(LENGTH batched count)
  foreach(source IN LISTS batched)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR full "${index} % ${VORN_UNITY_TEST_BATCH}")
    if(full EQUAL 0 OR index EQUAL count)
      set(unit ${CMAKE_BINARY_DIR}/unity/${program}_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
      list(APPEND units ${unit})
      set(text "")
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
  add_library(${program}_batches OBJECT ${units})
  list(REMOVE_DUPLICATES deps)
  list(FILTER deps EXCLUDE REGEX "^::@")
  target_link_libraries(${program}_batches PRIVATE ${deps})
  vorn_apply_settings(${program}_batches)
  vorn_checked_program_options(${program}_batches)
  vorn_use_test_pch(${program}_batches)
  list(REMOVE_DUPLICATES order)
  list(REMOVE_ITEM order vorn_pch_test)
  if(order)
    add_dependencies(${program}_batches ${order})
  endif()
  target_link_libraries(${program} PRIVATE ${program}_batches)
  vorn_check_includes_alone(${program} "${batched}" "${deps}" "${order}")
endfunction()

# vorn_check_includes_alone(program sources deps order): in a batch, a source compiles when an
# earlier source of its batch includes a header it uses and does not include itself; the optimised
# build, which compiles each source alone, then stops on it. So each batched source is also checked
# alone, with the batch's settings and the tests' precompiled header (the standard headers and
# GoogleTest's, none of the project's): the compiler reads it and writes no code.
option(VORN_CHECK_INCLUDES "Check each batched test source alone for the headers it uses" ON)
function(vorn_check_includes_alone program sources deps order)
  if(NOT VORN_CHECK_INCLUDES)
    return()
  endif()
  set(wrappers "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    set(wrapper ${CMAKE_BINARY_DIR}/alone/${relative})
    file(CONFIGURE OUTPUT ${wrapper} CONTENT "#include \"${relative}\"\n" @ONLY)
    list(APPEND wrappers ${wrapper})
  endforeach()
  add_library(${program}_alone OBJECT ${wrappers})
  target_link_libraries(${program}_alone PRIVATE ${deps})
  vorn_apply_settings(${program}_alone)
  vorn_checked_program_options(${program}_alone)
  vorn_use_test_pch(${program}_alone)
  set_property(TARGET ${program}_alone PROPERTY CXX_COMPILER_LAUNCHER
               ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/SyntaxOnly.cmake)
  if(order)
    add_dependencies(${program}_alone ${order})
  endif()
endfunction()

# A test that hangs fails after this many seconds instead of holding the run; a long test declared
# with vorn_long_test gets four times its expected length, when that is longer.
set(VORN_TEST_TIMEOUT 600)

# vorn_long_test(name SECONDS s [SHARDS n]): declares, before the test's folder is read, a test that
# takes about s seconds under the sanitizers. CTest starts the long tests first (a fresh build has
# no times of its own to order them by), so they run beside the short ones instead of after them;
# a program of several test cases runs as n processes side by side, each one GoogleTest shard.
function(vorn_long_test name)
  cmake_parse_arguments(ARG "" "SECONDS;SHARDS" "" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  set_property(GLOBAL PROPERTY VORN_LONG_TEST_${name} "${ARG_SECONDS};${ARG_SHARDS}")
endfunction()

function(vorn_set_up_long_test name)
  get_property(declared GLOBAL PROPERTY VORN_LONG_TEST_${name})
  list(GET declared 0 seconds)
  list(GET declared 1 shards)
  math(EXPR cost "${seconds} / ${shards}")
  math(EXPR timeout "${seconds} * 4 / ${shards}")
  if(timeout LESS VORN_TEST_TIMEOUT)
    set(timeout ${VORN_TEST_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES COST ${cost} TIMEOUT ${timeout})
  if(shards LESS 2)
    return()
  endif()
  # The first shard keeps the test's name, so "ctest -R name" still runs the whole program.
  set(copied ENVIRONMENT ENVIRONMENT_MODIFICATION LABELS WORKING_DIRECTORY SKIP_RETURN_CODE PROCESSORS
      RESOURCE_LOCK RUN_SERIAL FIXTURES_REQUIRED DEPENDS PASS_REGULAR_EXPRESSION FAIL_REGULAR_EXPRESSION)
  get_test_property(${name} ENVIRONMENT_MODIFICATION modification)
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(shard ${name})
    if(index GREATER 0)
      math(EXPR number "${index} + 1")
      set(shard ${name}/${number})
      get_property(command GLOBAL PROPERTY VORN_TEST_COMMAND_${name})
      add_test(NAME ${shard} COMMAND ${command})
      foreach(property IN LISTS copied)
        get_test_property(${name} ${property} value)
        if(NOT value STREQUAL "NOTFOUND")
          set_tests_properties(${shard} PROPERTIES ${property} "${value}")
        endif()
      endforeach()
    endif()
    set_tests_properties(${shard} PROPERTIES COST ${cost} TIMEOUT ${timeout} ENVIRONMENT_MODIFICATION
      "${modification};GTEST_TOTAL_SHARDS=set:${shards};GTEST_SHARD_INDEX=set:${index}")
  endforeach()
endfunction()

# vorn_add_measuring_program(name source ...): a program that is run optimised only, as the
# benchmarks (tools/run-bench.sh) and the calibration (tools/calibrate/run.sh) are. The sanitized
# build only proves its sources still compile warning-free with clang: it checks them without
# writing code, which takes a third of compiling them, and links nothing.
option(VORN_CHECK_ONLY "Only check the sources of the optimised-only programs in the sanitized build" ON)
function(vorn_add_measuring_program name)
  if(VORN_CHECK_ONLY AND (VORN_SANITIZE OR VORN_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_library(${name} OBJECT ${ARGN})
    set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER
                 ${CMAKE_COMMAND} -P ${PROJECT_SOURCE_DIR}/cmake/SyntaxOnly.cmake)
  else()
    add_executable(${name} ${ARGN})
  endif()
  vorn_apply_settings(${name})
endfunction()

# vorn_add_bench(name SOURCES a.cpp ... [DEPS lib ...])
function(vorn_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  vorn_add_measuring_program(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  vorn_checked_program_options(${name})
  # Where the sources are only checked, they read the tests' precompiled headers: the headers are
  # most of a benchmark's check. (Not in batches: the benchmarks share the names of their screens
  # and scenes.) A check writes no object, so it bypasses the compiler cache.
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "OBJECT_LIBRARY" AND TARGET GTest::gtest)
    get_target_property(launcher ${name} CXX_COMPILER_LAUNCHER)
    vorn_use_test_pch(${name})
    set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endfunction()

# vorn_add_fuzz(name SOURCES a.cpp ... [DEPS lib ...]): a libFuzzer target; seeds live in
# tests/fuzz/corpus/<name>/. The targets are one program, linked once: each target's
# LLVMFuzzerTestOneInput (and its leak checker's suppressions, where it has any) is compiled under a
# name of its own, and the program runs the target it is called as, through a link named after the target beside it (tests/fuzz/<name>). fuzz_all makes
# every link once the folder has declared all its targets, so none is left out of it.
function(vorn_add_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(program FuzzTargets)
  if(NOT TARGET ${program})
    add_executable(${program} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzTargets.cpp)
    vorn_apply_settings(${program})
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
    cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL vorn_write_fuzz_table)
  endif()
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
    list(APPEND sources "${source}")
  endforeach()
  target_sources(${program} PRIVATE ${sources})
  set_source_files_properties(${sources} TARGET_DIRECTORY ${program} PROPERTIES
                              COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=VornFuzz_${name};__lsan_default_suppressions=VornFuzzLeaks_${name}")
  target_link_libraries(${program} PRIVATE ${ARG_DEPS})
  set_property(TARGET ${program} APPEND PROPERTY VORN_FUZZ_TARGETS ${name})
  set(link ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${link}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${program} ${name}
    DEPENDS ${program}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    VERBATIM)
endfunction()

# The table the fuzz program picks its target from, and fuzz_all, once every target is declared.
function(vorn_write_fuzz_table)
  get_property(names TARGET FuzzTargets PROPERTY VORN_FUZZ_TARGETS)
  set(declarations "")
  set(rows "")
  set(links "")
  foreach(name IN LISTS names)
    list(APPEND links ${CMAKE_CURRENT_BINARY_DIR}/${name})
    string(APPEND declarations "extern \"C\" int VornFuzz_${name}(const uint8_t* data, size_t size);\n"
           "extern \"C\" __attribute__((weak)) const char* VornFuzzLeaks_${name}();\n")
    string(APPEND rows "    {\"${name}\", VornFuzz_${name}, VornFuzzLeaks_${name}},\n")
  endforeach()
  set(table ${CMAKE_BINARY_DIR}/generated/tests/fuzz/FuzzTable.h)
  file(CONFIGURE OUTPUT ${table} CONTENT "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n${declarations}\nnamespace Vorn::fuzz {\n\nstruct FuzzTarget {\n    const char* name;\n    int (*run)(const uint8_t* data, size_t size);\n    // The leak checker's suppressions of the target, or null.\n    const char* (*leaks)();\n};\n\nconstexpr FuzzTarget FuzzTargetTable[] = {\n${rows}};\n\n} // namespace Vorn::fuzz\n" @ONLY)
  target_include_directories(FuzzTargets PRIVATE ${CMAKE_BINARY_DIR}/generated)
  add_custom_target(fuzz_all ALL DEPENDS ${links})
endfunction()

# Sources of one library compiled as a few larger units in the sanitized build: the framework's
# headers, parsed again for each of a hundred small sources, cost as much as the code itself. The
# units name their sources relative to the source root (not by absolute path, as CMake's own
# unity builds do), so the compiler cache still serves a checkout in any folder. Only libraries
# whose sources keep their file-private names apart are listed; the plain and gcc builds compile
# every source alone, so a file still has to compile on its own.
option(VORN_UNITY "Compile the listed libraries' sources in batches in the sanitized build" ON)
set(VORN_UNITY_LIBRARIES vorn_app vorn_base vorn_resources vorn_graphics vorn_sound KelLib game_items_core
    game_items_menu game_items_drawing game_levels game_board game_board_stations
    game_board_layout game_board_player game_app)
# Each unit reads the precompiled header and the framework's headers once more (a second and a
# half), while two cores or eight share the units among them.
set(VORN_UNITY_BATCH 16)
# A folder's tests keep their file-private names apart across the folder, so they batch in twice
# that.
set(VORN_UNITY_TEST_BATCH 32)
# Sources whose file-private names (or namespace aliases) an earlier source of their batch also
# uses, or whose system headers' macros (X11's) break the sources after: they compile alone. The
# tests keep their file-private names apart, so that a folder's tests share batches.
set(VORN_UNITY_ALONE
  VornAppFramework/app/PlatformWinDevTools.cpp
  VornAppFramework/display/D3D7Interface.cpp
  VornAppFramework/display/DDImage.cpp
  VornAppFramework/display/NativeImageFill.cpp
  VornAppFramework/display/NativeImageTransformed.cpp
  VornAppFramework/widgets/ComboBox.cpp
  VornAppFramework/display/D3D7Tester.cpp
  VornAppFramework/display/DDInterface.cpp
  VornAppFramework/widgets/SimpleOptionsDialog.cpp
  VornAppFramework/widgets/ListWidget.cpp
  VornAppFramework/graphics/MemoryImageBlit.cpp
  VornAppFramework/graphics/GraphicsImages.cpp
  game/items/core/ComplexItem.cpp
  game/board/CustomerDraw.cpp
  game/board/CustomerAnim.cpp
  game/board/CustomerOrderDraw.cpp
  game/board/BoardKeys.cpp
  game/board/BoardHud.cpp
  game/board/stations/Oven.cpp
  game/board/stations/TrashCan.cpp
  game/app/QuorvaneProfileStats.cpp
  tests/VornAppFramework/app/PlatformWinDisplayLostTest.cpp
  tests/host/window/WindowLossTest.cpp
  tests/host/screensaver/ScreenSaverTest.cpp)

# vorn_batch_library(name [batch]): a smaller batch for a library whose file-private names are kept
# apart only in smaller groups.
function(vorn_batch_library name)
  set(size ${VORN_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  get_target_property(sources ${name} SOURCES)
  get_target_property(sourceDir ${name} SOURCE_DIR)
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${sourceDir}/${source}")
    endif()
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    # A generated source (outside the source folder or in the build folder), or one with options
    # of its own, compiles alone. A source's own definitions (a fuzz target's renamed entry points)
    # are defined around it in its unit, where they are plain names and values.
    get_source_file_property(options "${source}" TARGET_DIRECTORY ${name} COMPILE_OPTIONS)
    get_source_file_property(definitions "${source}" TARGET_DIRECTORY ${name} COMPILE_DEFINITIONS)
    if(relative MATCHES "^\\.\\./" OR source MATCHES "^${CMAKE_BINARY_DIR}/" OR relative IN_LIST VORN_UNITY_ALONE
       OR options OR definitions MATCHES "[$\"\\\\]")
      continue()
    endif()
    list(APPEND batched "${source}")
  endforeach()
  list(LENGTH batched count)
  set(index 0)
  set(batch 0)
  set(text "")
  foreach(source IN LISTS batched)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    get_source_file_property(definitions "${source}" TARGET_DIRECTORY ${name} COMPILE_DEFINITIONS)
    if(NOT definitions)
      set(definitions "")
    endif()
    set(undefine "")
    foreach(definition IN LISTS definitions)
      string(REGEX MATCH "^([A-Za-z_][A-Za-z0-9_]*)(=(.*))?$" matched "${definition}")
      set(value "${CMAKE_MATCH_3}")
      if(NOT CMAKE_MATCH_2)
        set(value 1)
      endif()
      string(APPEND text "#define ${CMAKE_MATCH_1} ${value}\n")
      string(APPEND undefine "#undef ${CMAKE_MATCH_1}\n")
    endforeach()
    string(APPEND text "#include \"${relative}\"\n${undefine}")
    set_source_files_properties("${source}" TARGET_DIRECTORY ${name} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR index "${index} + 1")
    math(EXPR full "${index} % ${size}")
    if(full EQUAL 0 OR index EQUAL count)
      set(unit ${CMAKE_BINARY_DIR}/unity/${name}_${batch}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
      target_sources(${name} PRIVATE ${unit})
      set(text "")
      math(EXPR batch "${batch} + 1")
    endif()
  endforeach()
endfunction()

# Test programs of several sources, batched alike: their sources share most of what they include.
# The fuzz program's targets share it alike, each with its entry points renamed around it.
set(VORN_UNITY_TESTS BoardTest StationsTest X3DRendererTest KitchenFlyByTest StackedDishTest ProfilerTest FuzzTargets)

function(vorn_batch_libraries)
  foreach(library IN LISTS VORN_UNITY_LIBRARIES)
    vorn_batch_library(${library})
  endforeach()
  foreach(test IN LISTS VORN_UNITY_TESTS)
    if(TARGET ${test})
      vorn_batch_library(${test})
    endif()
  endforeach()
endfunction()
if(VORN_UNITY AND (VORN_SANITIZE OR VORN_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vorn_batch_libraries)
endif()
