# Helpers shared by every folder's CMakeLists.txt.

# griya_module(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
# Each module registers itself in a global list so the umbrella targets can link all of them.
#
# Components register themselves from static objects in their .cpp (GRIYA_COMPONENT). The
# linker would drop such objects from a static library since nothing references them, so
# NAME is an interface target that links the archive NAME_lib whole (WHOLE_ARCHIVE): link
# NAME as before; target properties of the compiled code live on NAME_lib.
function(griya_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    griya_whole_static_library(${name} ${srcs})
    target_link_libraries(${name}_lib PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${GRIYA_ROOT})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# griya_whole_static_library(NAME SOURCES...): the static library NAME_lib, with warnings as
# errors, and the interface NAME that links it whole (see griya_module).
#
# With GRIYA_SHARED_LIBS, NAME_lib is a shared library instead: a shared library keeps every
# object, so nothing needs linking whole, and each test program holds only its own code rather
# than a copy of the whole game (the sanitizer build's programs are several hundred MB each).
function(griya_whole_static_library name)
  if(GRIYA_SHARED_LIBS)
    add_library(${name}_lib SHARED ${ARGN})
  else()
    add_library(${name}_lib STATIC ${ARGN})
  endif()
  target_include_directories(${name}_lib PUBLIC ${GRIYA_ROOT})
  target_link_libraries(${name}_lib PRIVATE griya_warnings)
  add_library(${name} INTERFACE)
  if(GRIYA_SHARED_LIBS)
    target_link_libraries(${name} INTERFACE ${name}_lib)
  else()
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_lib>")
  endif()
endfunction()

# griya_test(NAME SOURCES... LIBS ... [WHOLE | SHARDS N] [NO_PCH]): a GoogleTest executable registered
# with CTest, one entry per test case; WHOLE registers the binary as one entry and SHARDS N as N
# entries that each run a share of its cases (GoogleTest's sharding). Suites of many cheap
# cases take one of these: a process per case costs more than the case (start-up, sanitizer
# set-up, content parsed again). Every entry carries the label "gtest" (scripts/test finds the
# binaries by it) and keeps baked navmeshes in the build tree's cache folder. NO_PCH is for
# programs linking SDL, whose -D_REENTRANT the shared precompiled header was not made with.
function(griya_test name)
  cmake_parse_arguments(T "WHOLE;NO_PCH" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} griya_test_support GTest::gtest GTest::gtest_main GTest::gmock griya_warnings)
  target_compile_definitions(${name} PRIVATE GRIYA_CONTENT_DIR="${GRIYA_CONTENT_DIR}")
  if(GRIYA_TEST_PCH AND NOT T_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM griya_test_pch)
  endif()
  set(_env "GRIYA_CONTENT_DIR=${GRIYA_CONTENT_DIR}" "GRIYA_CACHE_DIR=${GRIYA_TEST_CACHE_DIR}")
  if(T_WHOLE)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" LABELS gtest)
  elseif(T_SHARDS)
    math(EXPR _last "${T_SHARDS} - 1")
    foreach(i RANGE ${_last})
      add_test(NAME ${name}/shard${i} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}/shard${i} PROPERTIES LABELS gtest
        ENVIRONMENT "${_env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}")
    endforeach()
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "GRIYA_CONTENT_DIR=${GRIYA_CONTENT_DIR}"
      ENVIRONMENT_MODIFICATION "GRIYA_CACHE_DIR=set:${GRIYA_TEST_CACHE_DIR}" LABELS gtest)
  endif()
endfunction()

# griya_bench(NAME SOURCES... LIBS ...): a Google Benchmark executable.
function(griya_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark griya_warnings)
  target_compile_definitions(${name} PRIVATE GRIYA_CONTENT_DIR="${GRIYA_CONTENT_DIR}")
endfunction()

# Adds every immediate sub-folder of the current folder that has a CMakeLists.txt.
macro(griya_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
