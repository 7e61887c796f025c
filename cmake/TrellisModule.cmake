# Helpers that keep each folder's CMakeLists short: sources are found by pattern so that a new
# class is a new file pair and nothing else; *_test.cpp files go to the folder's test binary.

# trellis_sources(<out_var> <out_test_var> DIRS <dir>...)
function(trellis_sources out out_tests)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(all)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.qrc)
    list(APPEND all ${found})
  endforeach()
  set(tests ${all})
  list(FILTER tests INCLUDE REGEX "_test\\.(cpp|c)$")
  list(FILTER all EXCLUDE REGEX "_test\\.(cpp|c)$")
  list(FILTER all EXCLUDE REGEX "/test_support/")
  set(${out} ${all} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# trellis_add_gtest(<target> SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# One GoogleTest binary registered with CTest as a single test; the binary's own main
# (tests/support) prepares Qt's offscreen platform unless the environment names another.
function(trellis_add_gtest target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT 600
    ENVIRONMENT "TRELLIS_SOURCE_DIR=${CMAKE_SOURCE_DIR};TRELLIS_BUILD_DIR=${CMAKE_BINARY_DIR};${ARG_ENV}")
endfunction()
