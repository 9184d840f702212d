# One place for the project's compile settings: every library, test, benchmark
# and fuzz target is made through these functions.

set(VORN_WARNINGS
  -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Werror)

if(VORN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VORN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Libraries get coverage instrumentation; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g -O1)
  add_link_options(-fsanitize=address,undefined)
elseif(VORN_SANITIZE)
  # GCC leaves float-cast-overflow out of "undefined"; an out-of-range float to int conversion
  # must fail the tests like any other undefined behaviour.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow
                      -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

function(vorn_apply_settings target)
  target_compile_options(${target} PRIVATE ${VORN_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# vorn_add_library(name SOURCES a.cpp ... [DEPS lib ...] [PRIVATE_DEPS lib ...])
function(vorn_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  vorn_apply_settings(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY VORN_LIBRARIES ${name})
endfunction()

# vorn_extend_library(name SOURCES a.cpp ... [DEPS lib ...] [PRIVATE_DEPS lib ...]): adds the
# current folder's files to a library made in another folder of the same layer.
function(vorn_extend_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  target_sources(${name} PRIVATE ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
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

# vorn_add_test(name SOURCES a.cpp ... [DEPS lib ...]): one GoogleTest binary, one CTest entry.
function(vorn_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  vorn_apply_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(VORN_SANITIZE)
    # The test sources themselves are mostly assertion macros, which take twice as long to compile
    # optimised under the sanitizers; the code under test keeps its -O1.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # VORN_ALLOW_SOFTWARE_GL lets the hardware 3D path run on Mesa's software rasteriser, which a
  # player's machine refuses as no 3D card: the tests run that path on the machines they have.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;VORN_ALLOW_SOFTWARE_GL=1;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# vorn_add_bench(name SOURCES a.cpp ... [DEPS lib ...])
function(vorn_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  vorn_apply_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  if(VORN_SANITIZE)
    # The test build only proves the benchmarks still compile; tools/run-bench.sh measures them.
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# vorn_add_fuzz(name SOURCES a.cpp ... [DEPS lib ...]): a libFuzzer binary; seeds live in
# tests/fuzz/corpus/<name>/.
function(vorn_add_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vorn_apply_settings(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VORN_FUZZ_TARGETS ${name})
endfunction()
