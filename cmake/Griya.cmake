# Helpers shared by every folder's CMakeLists.txt.

# griya_module(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
# Each module registers itself in a global list so the umbrella targets can link all of them.
function(griya_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(vis PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(vis INTERFACE)
  endif()
  target_include_directories(${name} ${vis} ${GRIYA_ROOT})
  target_link_libraries(${name} ${vis} ${ARGN})
  if(srcs)
    target_link_libraries(${name} PRIVATE griya_warnings)
  endif()
endfunction()

# griya_test(NAME SOURCES... LIBS ...): a GoogleTest executable registered with CTest.
function(griya_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} griya_test_support GTest::gtest GTest::gtest_main GTest::gmock griya_warnings)
  target_compile_definitions(${name} PRIVATE GRIYA_CONTENT_DIR="${GRIYA_CONTENT_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "GRIYA_CONTENT_DIR=${GRIYA_CONTENT_DIR}")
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
